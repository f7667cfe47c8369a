/*
 * Records a source to an MP3 file on a worker thread and reports the result to the recorder's own
 * thread. Starting makes a shared link and hands it to a job that opens the source, decodes its
 * audio, converts it to one fixed form, gathers samples into encoder frames and writes them. The
 * link is the one object both threads touch: the stop flag travels through it to the job, and
 * queued calls travel back through it to the recorder. A stop request only raises the flag; the
 * job then drains its stages, closes the file and posts its outcome, which becomes either the
 * closed or the ended signal.
 */
#include "platform/media_engine/stream_mp3_recorder.h"

#include "platform/media_engine/media_workers.h"
#include "toolkit/log_sink.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <atomic>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

const QString kTag = QStringLiteral("StreamMp3Recorder");
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr qint64 kBitRate = 128000;
// 4 << 20 is 4194304 bytes; the read buffer is allocated at this full size and text beyond it is
// not looked at.
constexpr int kLargestPlaylistBytes = 4 << 20;

QString avErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

// The libraries' own lines go to the log, as libVLC's do: their warnings and errors only.
void installLogSink()
{
    // The level and the callback are global to the process, so they are installed once however
    // many recorders start.
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback([](void *object, int level, const char *format, va_list arguments) {
            // FFmpeg hands a custom callback every message whatever the level set, so the
            // filtering has to be done here.
            if (level > av_log_get_level())
                return;
            char line[1024];
            // Starts at 1 for each call, so every line carries the name of the context it came
            // from; text beyond the 1024-byte buffer is cut off.
            int prefix = 1;
            av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
            toolkit::log(toolkit::LogLevel::Debug, kTag, QString::fromUtf8(line).trimmed());
        });
    });
}

bool isPlaylistAddress(const MediaSource &source)
{
    // Only the path is compared, so a query does not hide the ending: "live.M3U8?x=1" counts as a
    // playlist, "live.mp3?x=.m3u8" does not.
    return source.kind == MediaSource::Kind::network && QUrl(source.address).path().endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
}

// Every resource the recording holds, released in the right order whatever way it ends.
struct Pipeline
{
    AVFormatContext *input = nullptr;
    AVCodecContext *decoder = nullptr;
    AVFormatContext *output = nullptr;
    AVCodecContext *encoder = nullptr;
    SwrContext *resampler = nullptr;
    AVAudioFifo *fifo = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *decoded = nullptr;
    AVFrame *encoded = nullptr;
    int audioStream = -1;
    int inRate = 0; // the form the resampler takes
    int inFormat = -1;
    int inChannels = 0;
    // Also the presentation time of the next frame, as the encoder's time base is one sample.
    int64_t samplesEncoded = 0;

    // Runs on every way out of the recording, so members may still be null here. FFmpeg's free
    // functions used without a check accept that.
    ~Pipeline()
    {
        av_frame_free(&encoded);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        if (fifo)
            av_audio_fifo_free(fifo);
        swr_free(&resampler);
        avcodec_free_context(&encoder);
        if (output) {
            // Freeing the output context does not close its file, so the file is closed first;
            // after a successful end it is already closed and null.
            avio_closep(&output->pb);
            avformat_free_context(output);
        }
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
    }
};

} // namespace

// Held by shared pointers in both the recorder and the job, so it outlives whichever goes first.
struct StreamMp3Recorder::Link
{
    QMutex mutex;
    // Guarded by the mutex; null once the recorder is being destroyed.
    StreamMp3Recorder *recorder = nullptr;
    // Atomic rather than guarded, as the recording thread polls it in the middle of blocking
    // calls.
    std::atomic_bool stop{false};

    // FFmpeg calls this repeatedly while it waits for the network; a result of 1 makes the waiting
    // call fail at once, which is how a stop gets through to a silent server.
    static int interrupted(void *link) { return static_cast<Link *>(link)->stop.load() ? 1 : 0; }

    // Runs fn on the recorder's thread, unless the recorder is gone.
    template<typename Fn>
    void post(Fn fn)
    {
        // Held until the call is queued: the destructor needs the same mutex to clear the pointer,
        // so the recorder cannot vanish between the check and the posting. Qt discards calls still
        // queued for an object that is destroyed.
        const QMutexLocker lock(&mutex);
        if (StreamMp3Recorder *target = recorder)
            QMetaObject::invokeMethod(
                target, [target, fn] { fn(*target); }, Qt::QueuedConnection);
    }
};

StreamMp3Recorder::StreamMp3Recorder(int id, MediaSource source, QString outputFile, QObject *parent)
    : IMediaRecorder(parent)
    , m_id(id)
    , m_source(std::move(source))
    , m_outputFile(std::move(outputFile))
{
}

StreamMp3Recorder::~StreamMp3Recorder()
{
    // Waits for the mutex at most, not for the recording: the job keeps its own link and closes
    // the file after this object is gone.
    dispose();
    if (m_link) {
        const QMutexLocker lock(&m_link->mutex);
        m_link->recorder = nullptr;
    }
}

int StreamMp3Recorder::liveStartSegments(const QByteArray &playlist)
{
    // Matches both the segment lengths and the target duration, whole or with decimals, at the
    // start of a line.
    static const QRegularExpression length(QStringLiteral("^#EXT(?:INF:|-X-TARGETDURATION:)\\s*([0-9]+(?:\\.[0-9]*)?)"),
                                           QRegularExpression::MultilineOption);
    double longestMs = 0;
    for (const QRegularExpressionMatch &match : length.globalMatch(QString::fromUtf8(playlist)))
        longestMs = std::max(longestMs, match.captured(1).toDouble() * 1000);
    // Reached for an empty text, and for a playlist that lists other playlists instead of
    // segments.
    if (longestMs <= 0)
        return 3; // the libraries' own choice
    // Rounded up so that the start is never too close to the end: with 6 s segments 17000 / 6000 =
    // 2.83 gives 3, with 10 s segments 1.7 gives 2, with 20 s segments 0.85 gives 1.
    return std::max(1, static_cast<int>(std::ceil(kLiveStartBehindMs / longestMs)));
}

bool StreamMp3Recorder::start()
{
    // Refused while a recording runs and for good after a dispose; after a recording that ended by
    // itself a new start is accepted and gets a new link.
    if (m_running || m_disposed)
        return false;
    installLogSink();
    m_link = std::make_shared<Link>();
    m_link->recorder = this;
    m_running = true;
    // Reading, decoding and encoding all wait for the network or the disk: none of it runs
    // on the interface thread.
    MediaWorkers::run([link = m_link, source = m_source, outputFile = m_outputFile] {
        // The job works on copies and the link, never on the recorder's members. When this
        // returns, the pipeline inside has been destroyed and the file closed, so the outcome
        // posted next can truthfully announce a complete file.
        const Outcome outcome = record(*link, source, outputFile);
        link->post([outcome](StreamMp3Recorder &recorder) { recorder.deliverFinished(outcome); });
    });
    return true;
}

void StreamMp3Recorder::dispose()
{
    if (m_disposed)
        return;
    // The recorder still counts as running after this; only the delivery of the outcome changes
    // that. One that never started has no link and is closed already.
    m_disposed = true;
    if (m_link)
        m_link->stop = true;
}

void StreamMp3Recorder::deliverStarted()
{
    // The call was queued, so a dispose may have come between its posting and its arrival.
    if (m_disposed)
        return;
    toolkit::log(toolkit::LogLevel::Debug, kTag, QStringLiteral("recorder %1 writes").arg(m_id));
    Q_EMIT started();
}

void StreamMp3Recorder::deliverFinished(const Outcome &outcome)
{
    // Cleared before either signal, so a listener that asks isClosed from its slot gets true.
    m_running = false;
    if (m_disposed) {
        toolkit::log(toolkit::LogLevel::Debug, kTag, QStringLiteral("recorder %1 closed its file").arg(m_id));
        Q_EMIT closed();
        return;
    }
    toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("recorder %1 stopped: %2").arg(m_id).arg(outcome.reason));
    Q_EMIT ended(outcome.reason, outcome.outputFailed);
}

StreamMp3Recorder::Outcome StreamMp3Recorder::record(Link &link, const MediaSource &source, const QString &outputFile)
{
    // Declared first so that every return below releases what was opened up to then.
    Pipeline p;
    // Points to the link, which the calling job keeps alive until after the pipeline is gone.
    const AVIOInterruptCB interrupt{&Link::interrupted, &link};
    const auto sourceFailure = [](const QString &what, int error) { return Outcome{what + QStringLiteral(": ") + avErrorText(error), false}; };
    const auto outputFailure = [](int error) { return Outcome{QStringLiteral("the file cannot be written: ") + avErrorText(error), true}; };
    const QByteArray address = source.kind == MediaSource::Kind::network ? source.address.toUtf8()
                                                                         : QByteArrayLiteral("file:") + source.address.toUtf8();
    // The option takes microseconds: 15000 ms becomes 15000000.
    const QByteArray silentServerUs = QByteArray::number(kSilentServerMs * 1000);

    // The source: a live playlist from where the players start in it.
    AVDictionary *inputOptions = nullptr;
    av_dict_set(&inputOptions, "rw_timeout", silentServerUs.constData(), 0);
    // The playlist is fetched once here just to learn its segment lengths; the demuxer then opens
    // the address again itself.
    if (isPlaylistAddress(source)) {
        AVIOContext *playlist = nullptr;
        AVDictionary *readOptions = nullptr;
        av_dict_set(&readOptions, "rw_timeout", silentServerUs.constData(), 0);
        const int opened = avio_open2(&playlist, address.constData(), AVIO_FLAG_READ, &interrupt, &readOptions);
        av_dict_free(&readOptions);
        if (opened < 0)
            return sourceFailure(QStringLiteral("the source cannot be opened"), opened);
        QByteArray text(kLargestPlaylistBytes, '\0');
        const int read = avio_read_partial(playlist, reinterpret_cast<unsigned char *>(text.data()), kLargestPlaylistBytes);
        avio_closep(&playlist);
        // A failed read leaves an empty text, which leads to the default of 3 segments instead of
        // ending the recording.
        text.truncate(std::max(0, read));
        // A negative index counts from the end of the playlist: -3 starts at the third segment
        // from the last.
        av_dict_set_int(&inputOptions, "live_start_index", -liveStartSegments(text), 0);
    }
    // Allocated by hand so that the interrupt callback is already in place while the source is
    // being opened. If opening fails, FFmpeg frees this context and sets the pointer to null.
    p.input = avformat_alloc_context();
    p.input->interrupt_callback = interrupt;
    int error = avformat_open_input(&p.input, address.constData(), nullptr, &inputOptions);
    av_dict_free(&inputOptions);
    if (error < 0)
        return sourceFailure(QStringLiteral("the source cannot be opened"), error);
    if ((error = avformat_find_stream_info(p.input, nullptr)) < 0)
        return sourceFailure(QStringLiteral("the source cannot be read"), error);
    const AVCodec *decoder = nullptr;
    p.audioStream = av_find_best_stream(p.input, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (p.audioStream < 0 || !decoder)
        return Outcome{QStringLiteral("the source has no audio"), false};
    // Lets the demuxer drop the streams that are not recorded, such as video.
    for (unsigned i = 0; i < p.input->nb_streams; ++i)
        p.input->streams[i]->discard = static_cast<int>(i) == p.audioStream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    p.decoder = avcodec_alloc_context3(decoder);
    if (!p.decoder || avcodec_parameters_to_context(p.decoder, p.input->streams[p.audioStream]->codecpar) < 0
        || avcodec_open2(p.decoder, decoder, nullptr) < 0)
        return Outcome{QStringLiteral("the source's audio cannot be decoded"), false};

    // The encoder and the file.
    const AVCodec *encoder = avcodec_find_encoder_by_name("libmp3lame");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!encoder || !encoder->sample_fmts)
        return Outcome{QStringLiteral("no MP3 encoder"), false};
    p.encoder = avcodec_alloc_context3(encoder);
    p.encoder->sample_rate = kSampleRate;
    // The first format the encoder lists; the queue, the resampler and the frames all take theirs
    // from this field.
    p.encoder->sample_fmt = encoder->sample_fmts[0];
    p.encoder->bit_rate = kBitRate;
    // One tick is one sample, so a frame of 1152 samples lasts 1152 / 44100 s, about 26 ms.
    p.encoder->time_base = AVRational{1, kSampleRate};
    av_channel_layout_default(&p.encoder->ch_layout, kChannels);
    if ((error = avcodec_open2(p.encoder, encoder, nullptr)) < 0)
        return Outcome{QStringLiteral("the MP3 encoder cannot start: ") + avErrorText(error), false};
    if ((error = avformat_alloc_output_context2(&p.output, nullptr, "mp3", nullptr)) < 0)
        return Outcome{QStringLiteral("the MP3 writer cannot start: ") + avErrorText(error), false};
    AVStream *stream = avformat_new_stream(p.output, nullptr);
    // Copied after the encoder was opened, because opening fills in some of the parameters.
    if (!stream || avcodec_parameters_from_context(stream->codecpar, p.encoder) < 0)
        return Outcome{QStringLiteral("the MP3 writer cannot start"), false};
    // Only a request: writing the header may change it, which is why packets are rescaled before
    // they are written.
    stream->time_base = p.encoder->time_base;
    // "file:" keeps every character of the path a character of the name.
    const QByteArray outputAddress = QByteArrayLiteral("file:") + outputFile.toUtf8();
    if ((error = avio_open2(&p.output->pb, outputAddress.constData(), AVIO_FLAG_WRITE, nullptr, nullptr)) < 0)
        return outputFailure(error);
    // Bare frames, as the file is cut to the time recorded afterwards: a tag or a header
    // frame counting the frames would then be wrong.
    AVDictionary *muxOptions = nullptr;
    av_dict_set(&muxOptions, "id3v2_version", "0", 0);
    av_dict_set(&muxOptions, "write_xing", "0", 0);
    error = avformat_write_header(p.output, &muxOptions);
    av_dict_free(&muxOptions);
    if (error < 0)
        return outputFailure(error);

    // Room for one frame to begin with; the queue grows when more is written to it.
    p.fifo = av_audio_fifo_alloc(p.encoder->sample_fmt, kChannels, p.encoder->frame_size > 0 ? p.encoder->frame_size : 1152);
    p.packet = av_packet_alloc();
    p.decoded = av_frame_alloc();
    p.encoded = av_frame_alloc();
    if (!p.fifo || !p.packet || !p.decoded || !p.encoded)
        return Outcome{QStringLiteral("out of memory"), false};
    // Posted only once the header is written and every buffer exists, so no setup failure can
    // follow a started signal.
    link.post([](StreamMp3Recorder &recorder) { recorder.deliverStarted(); });

    // Encodes what the encoder is given (nothing: its end) and writes its packets.
    const auto writeEncoded = [&](AVFrame *frame) -> int {
        int sent = avcodec_send_frame(p.encoder, frame);
        if (sent < 0)
            return sent;
        for (;;) {
            // Shares the packet the read loop uses, so that loop must have released its own packet
            // before anything is encoded.
            AVPacket *out = p.packet;
            const int received = avcodec_receive_packet(p.encoder, out);
            // The encoder either wants more samples or, after the null frame, has given
            // everything; both are success.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return 0;
            if (received < 0)
                return received;
            out->stream_index = stream->index;
            av_packet_rescale_ts(out, p.encoder->time_base, stream->time_base);
            const int written = av_write_frame(p.output, out);
            // Writing leaves the packet's data with the caller, so it is released before the
            // result is checked.
            av_packet_unref(out);
            if (written < 0)
                return written;
            // Written through at once: a full disk shows at this frame, not at the end.
            avio_flush(p.output->pb);
            // Writes are buffered, so a disk error is kept in the I/O context and does not have to
            // show in the result of the write call.
            if (p.output->pb->error < 0)
                return p.output->pb->error;
        }
    };
    // Encodes the samples gathered, in the encoder's frames; at the end also the last part.
    const auto encodeGathered = [&](bool atEnd) -> int {
        // With 3000 samples gathered and frames of 1152, two frames are encoded and 696 samples
        // stay for the next call; at the end those 696 go out as one short frame.
        const int frameSize = p.encoder->frame_size > 0 ? p.encoder->frame_size : 1152;
        while (av_audio_fifo_size(p.fifo) >= frameSize || (atEnd && av_audio_fifo_size(p.fifo) > 0)) {
            const int count = std::min(frameSize, av_audio_fifo_size(p.fifo));
            // The encoder may still hold a reference to the last buffer, so each frame gets a new
            // one. This also resets the fields, so all of them are set again.
            av_frame_unref(p.encoded);
            p.encoded->nb_samples = count;
            p.encoded->format = p.encoder->sample_fmt;
            p.encoded->sample_rate = kSampleRate;
            av_channel_layout_copy(&p.encoded->ch_layout, &p.encoder->ch_layout);
            if (av_frame_get_buffer(p.encoded, 0) < 0)
                return AVERROR(ENOMEM);
            av_audio_fifo_read(p.fifo, reinterpret_cast<void **>(p.encoded->data), count);
            // Counted from the samples written (0, 1152, 2304), so the output's times stay
            // continuous whatever the source's do.
            p.encoded->pts = p.samplesEncoded;
            p.samplesEncoded += count;
            if (const int written = writeEncoded(p.encoded); written < 0)
                return written;
        }
        return 0;
    };
    // Converts a decoded frame (nothing: what the resampler still holds) to the encoder's
    // form and gathers it. A change of the source's form (after a break) starts a resampler
    // of the new form; the few samples the old one held are lost with it.
    const auto convert = [&](const AVFrame *frame) -> int {
        // True for the first frame too, as no resampler exists until a decoded frame shows the
        // actual form.
        if (frame && (!p.resampler || frame->sample_rate != p.inRate || frame->format != p.inFormat || frame->ch_layout.nb_channels != p.inChannels)) {
            swr_free(&p.resampler);
            // A layout the source leaves unsaid is the usual one of as many channels.
            AVChannelLayout in{};
            if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&in, frame->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&in, &frame->ch_layout);
            const int made = swr_alloc_set_opts2(&p.resampler, &p.encoder->ch_layout, p.encoder->sample_fmt, kSampleRate, &in,
                                                 static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (made < 0 || swr_init(p.resampler) < 0)
                return AVERROR(EINVAL);
            p.inRate = frame->sample_rate;
            p.inFormat = frame->format;
            p.inChannels = frame->ch_layout.nb_channels;
        }
        // Only at the final flush, when not a single frame was decoded.
        if (!p.resampler)
            return 0;
        // An upper limit that includes samples held back from earlier calls; the conversion
        // returns the number it really made.
        const int room = swr_get_out_samples(p.resampler, frame ? frame->nb_samples : 0);
        if (room <= 0)
            return 0;
        uint8_t **buffer = nullptr;
        if (av_samples_alloc_array_and_samples(&buffer, nullptr, kChannels, room, p.encoder->sample_fmt, 0) < 0)
            return AVERROR(ENOMEM);
        // A null input flushes the resampler. extended_data is used because it reaches every
        // channel even when there are more than the frame's fixed array holds.
        const int converted = swr_convert(p.resampler, buffer, room, frame ? const_cast<const uint8_t **>(frame->extended_data) : nullptr,
                                          frame ? frame->nb_samples : 0);
        int result = converted;
        if (converted > 0 && av_audio_fifo_write(p.fifo, reinterpret_cast<void **>(buffer), converted) < converted)
            result = AVERROR(ENOMEM);
        // The samples of all channels lie in one block that starts at the first pointer; the array
        // of pointers is a second allocation.
        av_freep(&buffer[0]);
        av_freep(&buffer);
        // Turns a count of samples into 0 for success and lets a negative error through.
        return std::min(result, 0);
    };
    const auto decode = [&](const AVPacket *packet) -> int {
        // A packet the decoder cannot read (a broken one at a break) is skipped.
        if (avcodec_send_packet(p.decoder, packet) < 0 && packet)
            return 0;
        for (;;) {
            const int received = avcodec_receive_frame(p.decoder, p.decoded);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return 0;
            // A decoding error gives up the rest of this packet but not the recording.
            if (received < 0)
                return 0;
            const int gathered = convert(p.decoded);
            av_frame_unref(p.decoded);
            if (gathered < 0)
                return gathered;
        }
    };

    // Stays empty when the recording was stopped on request; the delivery then reports closed and
    // does not use the reason.
    Outcome outcome;
    for (;;) {
        const int readResult = av_read_frame(p.input, p.packet);
        if (readResult < 0) {
            // After a stop the read fails because of the interrupt, so that error is not taken for
            // a failure of the source.
            if (!link.stop)
                outcome = readResult == AVERROR_EOF ? Outcome{QStringLiteral("the source ended"), false}
                                                    : sourceFailure(QStringLiteral("the source failed"), readResult);
            break;
        }
        int result = 0;
        if (p.packet->stream_index == p.audioStream)
            result = decode(p.packet);
        // Needed for packets of other streams as well, and before encoding, which reuses the same
        // packet.
        av_packet_unref(p.packet);
        if (result >= 0)
            result = encodeGathered(false);
        if (result < 0)
            return outputFailure(result);
        // Checked after the encoding, so a packet already received still reaches the file.
        if (link.stop)
            break;
    }
    // What the decoder and the resampler still hold, the last part frame, the encoder's end.
    int result = decode(nullptr);
    // Each stage empties into the next, so the order is fixed: a resampler flushed before the
    // decoder was drained would miss the decoder's last samples. The first failure skips the rest.
    if (result >= 0)
        result = convert(nullptr);
    if (result >= 0)
        result = encodeGathered(true);
    if (result >= 0)
        result = writeEncoded(nullptr);
    if (result >= 0)
        result = av_write_trailer(p.output);
    // Closed here rather than left to the pipeline's destructor, which would lose an error of the
    // last write.
    if (result >= 0)
        result = avio_closep(&p.output->pb);
    // Takes precedence over the reason gathered in the loop: a source that ended normally is still
    // reported as an output failure when the file could not be completed.
    if (result < 0)
        return outputFailure(result);
    return outcome;
}

} // namespace platform
