#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The one rule for "a web address", used wherever an address from outside is opened,
// fetched or configured: "http" or "https" (the scheme in any case, as browsers read it),
// then "://" and a host, then optionally a port, path, query and fragment. The text must be
// the address alone: a blank anywhere (the ends included), a control or invisible format
// character or a backslash makes it none, as do relative addresses ("//host/x", "/x"), "http:x", "https://"
// without a host and every other scheme (file, ftp, javascript ...).
bool isWebAddress(const QString &text);

// The same rule for an address that is already parsed: its fully encoded form is checked
// (QUrl has already encoded blanks and lower-cased the scheme).
bool isWebAddress(const QUrl &url);

} // namespace platform
