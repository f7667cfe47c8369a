/*
 * Maps method calls onto byte messages in both directions. An incoming message is decoded and
 * given to the handler along with an EnvelopeResult, which encodes the answer and sends it through
 * the messenger's reply. An outgoing call is encoded and sent, and its reply bytes are decoded
 * into exactly one of the three answers of the caller's MethodResult.
 */
#include "toolkit/method_channel/method_channel.h"

#include "toolkit/method_channel/standard_message_codec.h"

#include <memory>
#include <utility>

namespace toolkit {

namespace {

// Answers an incoming call by encoding the answer and handing the bytes to the messenger.
class EnvelopeResult : public MethodResult
{
public:
    explicit EnvelopeResult(BinaryReply reply)
        : m_reply(std::move(reply))
    {
    }

    ~EnvelopeResult() override
    {
        // A result dropped without an answer still sends an empty reply, which stands for not
        // implemented. It calls send() directly, since notImplemented() is meant for a live
        // object.
        if (!answered())
            send(nullptr, 0);
    }

protected:
    void onSuccess(const ChannelValue &result) override
    {
        // Encoding comes before sending: if it throws, no bytes have gone out and the result still
        // counts as unanswered, so the handler can report an error instead.
        const auto bytes = StandardMethodCodec::encodeSuccessEnvelope(result);
        send(bytes.data(), bytes.size());
    }
    void onError(const std::string &code, const std::optional<std::string> &message,
                 const ChannelValue &details) override
    {
        const auto bytes = StandardMethodCodec::encodeErrorEnvelope(code, message, details);
        send(bytes.data(), bytes.size());
    }
    void onNotImplemented() override { send(nullptr, 0); }

private:
    void send(const std::uint8_t *data, std::size_t size)
    {
        if (m_reply)
            m_reply(data, size);
    }

    BinaryReply m_reply;
};

} // namespace

MethodChannel::MethodChannel(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // The lambda owns the handler and does not capture this, so it keeps working after the channel
    // object is gone.
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](const std::uint8_t *message, std::size_t size, BinaryReply reply) {
            MethodCall call;
            try {
                call = StandardMethodCodec::decodeMethodCall(message, size);
            } catch (const ChannelCodecError &) {
                if (reply)
                    reply(nullptr, 0);
                return;
            }
            // From here the result owns the reply; the handler may answer through it or let its
            // destructor do so.
            handler(call, std::make_unique<EnvelopeResult>(std::move(reply)));
        });
}

void MethodChannel::invokeMethod(const std::string &method, const ChannelValue &arguments,
                                 std::unique_ptr<MethodResult> result) const
{
    const auto message = StandardMethodCodec::encodeMethodCall(MethodCall{method, arguments});
    // std::function needs a copyable callable, and a lambda holding a unique_ptr is not, so
    // ownership moves to a shared_ptr.
    std::shared_ptr<MethodResult> shared(std::move(result));
    m_messenger->send(m_name, message.data(), message.size(), [shared](const std::uint8_t *data, std::size_t size) {
        if (!shared)
            return;
        MethodReply reply;
        try {
            reply = StandardMethodCodec::decodeEnvelope(data, size);
        } catch (const ChannelCodecError &e) {
            shared->error("invalid-reply", std::string(e.what()));
            return;
        }
        switch (reply.kind) {
        case MethodReply::Kind::Success: shared->success(reply.result); break;
        case MethodReply::Kind::Error: shared->error(reply.errorCode, reply.errorMessage, reply.errorDetails); break;
        case MethodReply::Kind::NotImplemented: shared->notImplemented(); break;
        }
    });
}

} // namespace toolkit
