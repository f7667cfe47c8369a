#pragma once

#include "app/models/model_song.h"

#include <QString>

#include <optional>

// The kind of a "to DJ" text; its index is the text's "textType".
enum class WriteType {
    normal = 0,
    songRequest = 1,
    secret = 2
};

// What a writing sheet closes with after a text was sent.
struct ToDjTextInfo
{
    QString title;
    QString body;
};

// The board a text goes to, and the text being edited (absent for a new text).
struct ToDjWriteTarget
{
    int programId = 0;
    int channel = 0;
    int station = 0;
    std::optional<WriteType> kind;
    std::optional<QString> modifyTitle;
    std::optional<QString> modifySong;
    std::optional<QString> modifyBody;
    std::optional<qint64> modifyTextId;
};

// One text for the "to DJ" board, as a writing page sends it, with what the listener is told.
struct ToDjSend
{
    int textType = 0;
    QString title;
    QString body;
    QString reqSong;
    QString doneText; // shown on "SUC"
    QString failText; // shown before "\n사유: " and the server's reason
};

// The song-request page's stage.
enum class MusicSearchState {
    noSelect,
    search,
    selected
};

// A chosen song; two are the same song when their song IDs are.
struct SelectedMusic
{
    QString songID;
    QString songTitle;
    QString artist;

    static SelectedMusic of(const ModelSong &song) { return SelectedMusic{song.songID, song.title, song.artist}; }
    bool operator==(const SelectedMusic &other) const { return songID == other.songID; }
};
