/*
 * Turns the untyped reply context back into a BinaryReply and calls it, skipping an empty one.
 */
#include "toolkit/method_channel/binary_messenger.h"

namespace toolkit {

void replyThroughBoundary(void *binaryReply, const std::uint8_t *data, std::size_t size) noexcept
{
    try {
        const auto &reply = *static_cast<const BinaryReply *>(binaryReply);
        if (reply)
            reply(data, size);
    } catch (...) {
    }
}

} // namespace toolkit
