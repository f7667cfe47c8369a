#pragma once

#include <QString>

#include <optional>

namespace vav_auth::validators {

// The form fields' rules: a message for a text that breaks them, nothing for a valid one.

// An e-mail address: a local part of dot-separated runs (or anything in double quotes),
// "@", then four bracketed numbers or dot-terminated labels of letters, digits and hyphens
// ending with at least two letters.
std::optional<QString> validateEmail(const QString &text);

} // namespace vav_auth::validators
