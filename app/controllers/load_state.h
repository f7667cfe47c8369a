#pragma once

#include <QString>

// What a screen's loaded content shows: loading, the content, an empty list, or the error
// with its retry.
enum class LoadState {
    loading,
    ready,
    empty,
    error
};

namespace loadstate {

// The one error text and retry label of every screen that loads.
inline QString errorText()
{
    return QStringLiteral("불러오지 못했습니다.\n잠시 후 다시 시도해 주십시오.");
}
inline QString retryText()
{
    return QStringLiteral("다시 시도");
}

} // namespace loadstate
