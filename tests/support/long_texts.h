#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Texts that people write and that no box is wide enough for: each must stay inside the box
// that shows it, breaking between graphemes where it has no place to break.
namespace testing_support::long_texts {

struct LongText
{
    const char *name;
    QString text;
};

// The twenty emoji of the emoji line, sequences among them (a family joined by ZWJ, a flag,
// skin tones, a keycap): none may be split across lines.
inline QStringList emoji()
{
    return {
        QStringLiteral("😀"),
        QStringLiteral("😂"),
        QStringLiteral("🤣"),
        QStringLiteral("😍"),
        QStringLiteral("👍🏽"),
        QStringLiteral("👨‍👩‍👧‍👦"),
        QStringLiteral("🇰🇷"),
        QStringLiteral("🏳️‍🌈"),
        QStringLiteral("❤️"),
        QStringLiteral("1️⃣"),
        QStringLiteral("🎵"),
        QStringLiteral("🎧"),
        QStringLiteral("📻"),
        QStringLiteral("🙏🏻"),
        QStringLiteral("👩‍💻"),
        QStringLiteral("🐶"),
        QStringLiteral("🌸"),
        QStringLiteral("🔥"),
        QStringLiteral("✨"),
        QStringLiteral("🥹"),
    };
}

inline QString laughter()
{
    return QStringLiteral("와 진짜 웃기다 ") + QString(40, QChar(0x314B)); // forty "ㅋ"
}

inline std::vector<LongText> all()
{
    QString latin;
    for (int i = 0; i < 120; ++i)
        latin += QChar(u'a' + i % 26);
    QString korean;
    const QString syllables = QStringLiteral("가나다라마바사아자차카타파하");
    for (int i = 0; i < 120; ++i)
        korean += syllables.at(i % syllables.size());
    QString thousands;
    const QString sentence = QStringLiteral("오늘도 좋은 노래 감사합니다 Thanks for the song ");
    while (thousands.size() < 2000)
        thousands += sentence;
    thousands.truncate(2000);
    return {
        {"forty ㅋ", laughter()},
        {"120 Latin letters", latin},
        {"a long address", QStringLiteral("https://www.example-broadcaster-listener-community.co.kr/board/view/"
                                          "1234567890?utm_source=chat&utm_medium=share&ref=abcdefghijklmnopqrstuvwxyz0123456789")},
        {"twenty emoji", emoji().join(QString())},
        {"120 Korean syllables", korean},
        {"2,000 characters", thousands},
    };
}

} // namespace testing_support::long_texts
