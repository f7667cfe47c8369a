#pragma once

#include <QString>

#include <optional>

namespace vav_auth::validators {

// The form fields' rules: a message for a text that breaks them, nothing for a valid one.
// Each pattern must match the whole text.

// A member's name: 2 to 7 Hangul syllables without blanks, or Latin words (a first word,
// one blank, up to four more words with an apostrophe, a hyphen, a comma or a full stop
// where names have them, and a last word). Not checked at all for a member at home, whose
// name comes from the identity verification.
std::optional<QString> validateUserName(const QString &text, std::optional<bool> domestic);

// A nickname: 2 to 10 letters, digits, Hangul and a few signs, at least one of them not a
// sign.
std::optional<QString> validateDispName(const QString &text);

// 8 to 17 letters, digits and the signs - ~ ! ? @ # $ % ^ & * ( ) < > , . _ + =, not all of
// one kind. An empty text means "no new password" unless one is required.
std::optional<QString> validatePassword(const QString &text, bool required = false);

// The confirmation of newPassword. Without a new password (and none required) anything
// passes.
std::optional<QString> confirmPassword(const QString &text, const QString &newPassword, bool required = false);

// An e-mail address: a local part of dot-separated runs (or anything in double quotes),
// "@", then four bracketed numbers or dot-terminated labels of letters, digits and hyphens
// ending with at least two letters.
std::optional<QString> validateEmail(const QString &text);

// A login ID: a lowercase letter first, then lowercase letters, digits, "-" and "_", six
// characters at least.
std::optional<QString> validateID(const QString &text);

} // namespace vav_auth::validators
