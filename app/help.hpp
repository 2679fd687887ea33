#pragma once

#include <string>

namespace rb {

// The text of --help.
std::string UsageText();

// The manual page retroburn(6) in roff (man macros): the same flags, keys, folders and exit
// statuses as --help, from the same table. `date` is the release date (YYYY-MM-DD).
std::string ManPage(const std::string& version, const std::string& date);

}  // namespace rb
