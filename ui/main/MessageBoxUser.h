// Telling and asking the user with the program's message boxes.
#pragma once

#include "ConverterPorts.h"

class MessageBoxUser : public UserPort {
public:
    using UserPort::Tell;
    void Tell(const std::string& text, Notice kind) override;
    bool AskYesNo(const std::string& question) override;
    bool Offer(const std::string& text, Notice kind) override;
};
