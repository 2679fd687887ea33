#pragma once

#include <string>

namespace rb {

// Opens web addresses in the desktop's browser through its opener program, started directly
// (no shell ever reads the address). Only http: and https: addresses are opened; anything else is
// refused with a warning line. Whether the browser could show the page is not checked.
class UrlOpener {
public:
    // True when `address` is an http: or https: address without spaces or control characters.
    static bool IsWebAddress(const std::string& address);
    // Hands `address` to the opener; false, with a log line, when it was refused or the opener
    // could not be started.
    static bool Open(const std::string& address);
    // The program the address is handed to as its one argument ("xdg-open", found on the PATH).
    static void SetProgram(std::string program);
    static const std::string& Program();
};

}  // namespace rb
