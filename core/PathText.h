// Windows paths as text: where a path splits into folder and file name, and
// how a folder and a name are joined. Every part of the program splits and
// joins paths with these.
#pragma once

#include <cstddef>
#include <string>

// A path buffer of the program: at most 255 characters and the terminator.
constexpr size_t kPathBufferSize = 256;
constexpr size_t kMaxPathChars = kPathBufferSize - 1;

// With the UTF-8 code page a path's limit counts bytes. The longest start of
// `text` of at most `maxBytes` bytes that ends between two characters.
std::string Utf8Prefix(const std::string& text, size_t maxBytes);

// The text with ASCII capitals made small: how names compare without regard
// to case here (other letters are left as they are).
std::string FoldAsciiCase(const std::string& text);

// Where the file name of a path starts: after its last "\" or "/", or 0.
size_t FileNameStart(const std::string& path);

// The folder of a path with its final separator; "" without one.
std::string FolderOf(const std::string& path);

// The text of a path after its last folder separator.
std::string FileNamePart(const std::string& path);

// The text after a name's last "."; "" when it has none.
std::string ExtensionOf(const std::string& name);

// A name without its last "." and what follows it.
std::string WithoutExtension(const std::string& name);

// The folder and the name with one separator between them. An empty folder
// means the current directory, spelt out, because the profile functions
// would look for a bare file name in the Windows folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// The program path as the first argument of a command line gives it.
std::string ProgramPathOf(const char* commandLine);
