/* The registration boundary between the host and a native plug-in.
 *
 * Only C types cross it: plain structs, function pointers, byte buffers and UTF-8 texts.
 * No C++ object, allocator or exception passes from one side to the other, so a plug-in
 * built by another compiler (or another C++ run time) can be loaded safely.
 *
 * The host hands the plug-in's registration function a DodPluginRegistrarRef. The plug-in
 * checks abi_version and struct_size before it touches anything else and refuses a
 * registrar it does not understand. A later version only appends members and bumps
 * abi_version when an existing member changes meaning.
 *
 * Messages are the bytes of the standard message or method codec. Rules:
 * - A handler is called on the host's UI thread, one message at a time. It must call
 *   reply at most once and before it returns; reply_context is invalid afterwards. A
 *   handler that returns without replying is taken as an empty reply (not implemented).
 * - The host owns the handler context only through release: it calls release(context)
 *   exactly once, when the handler is replaced or removed or the registrar is destroyed.
 * - Every function of either side returns normally; none lets an exception out.
 */
#ifndef DOD_PLUGIN_ABI_H
#define DOD_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DOD_PLUGIN_ABI_VERSION 1u

typedef void (*DodReplyFunction)(void *reply_context, const uint8_t *data, size_t size);

typedef void (*DodMessageHandlerFunction)(void *handler_context,
                                          const uint8_t *message,
                                          size_t size,
                                          DodReplyFunction reply,
                                          void *reply_context);

typedef void (*DodReleaseFunction)(void *context);

typedef struct DodPluginRegistrar
{
    uint32_t abi_version;
    uint32_t struct_size;
    void *host;

    /* Installs handler for the channel (NUL-terminated UTF-8), replacing any previous one,
     * or removes the channel's handler when handler is NULL (context and release are then
     * ignored). Returns 0 on success; on failure release(context) has already been called. */
    int (*set_message_handler)(void *host,
                               const char *channel,
                               DodMessageHandlerFunction handler,
                               void *handler_context,
                               DodReleaseFunction release);

    /* Sends a message to the channel's handler. reply (when not NULL) is called exactly
     * once, before send_message returns; an empty reply means nobody answered. */
    void (*send_message)(void *host,
                         const char *channel,
                         const uint8_t *message,
                         size_t size,
                         DodReplyFunction reply,
                         void *reply_context);

    /* Asks the host to call on_destroy(context) once, when it destroys this registrar and
     * after it has removed the handlers installed through it. */
    void (*add_destruction_callback)(void *host, DodReleaseFunction on_destroy, void *context);
} DodPluginRegistrar;

typedef DodPluginRegistrar *DodPluginRegistrarRef;

#ifdef __cplusplus
}
#endif

#endif /* DOD_PLUGIN_ABI_H */
