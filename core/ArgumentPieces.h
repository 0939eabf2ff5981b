// Each output format's own part of the encoder's argument text, which its
// row of OutputFormats points to.
#pragma once

#include <string>

#include "ConversionSettings.h"
#include "EncodeTargets.h"

// Appends printf-style text, however long.
__attribute__((format(printf, 2, 3))) void AppendFormatted(std::string& text, const char* format, ...);

void AppendAviPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendDivxPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendXvidPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendMpeg1Piece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendMpeg2Piece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendVcdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendSvcdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendDvdPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendWmvPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
void AppendAsfPiece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
// For the Mp4 family, AppendPictureSize later writes only a plain scale, without harddup or
// expand, whatever this piece adds.
void AppendMp4Piece(std::string& text, const SettingsRecord& s, const EncodeTargets& t, const std::string& volume);
