/*
 * Keeps the picker's open flag and the chosen emoji, and tells listeners after every call, even
 * one that changes nothing. Each method stores its state first and notifies last, so a listener
 * reading the getters sees the new values. Opening and closing leave the choice alone;
 * emojiSettingClear() drops it.
 */
#include "app/controllers/control_emoji_container_messenger.h"

#include "app/utils/logger.h"

namespace {
constexpr auto kTag = "ControlEmojiContainerMessenger";
}

void ControlEmojiContainerMessenger::openEmojiContainer()
{
    m_isOpen = true;
    Logger::requestBuild(kTag, QStringLiteral("이모지 선택창 열림"));
    notifyListeners();
}

void ControlEmojiContainerMessenger::closeEmojiContainer()
{
    m_isOpen = false;
    Logger::requestBuild(kTag, QStringLiteral("이모지 선택창 닫힘"));
    notifyListeners();
}

void ControlEmojiContainerMessenger::selectEmoji(int emoClass, int emoCode)
{
    m_emoClass = emoClass;
    m_emoCode = emoCode;
    if (emoClass != 0 && emoCode != 0) {
        m_isSelected = true;
        Logger::requestBuild(kTag, QStringLiteral("이모지 선택됨, {EmoClass: %1, EmoCode: %2}").arg(emoClass).arg(emoCode));
    }
    notifyListeners();
}

void ControlEmojiContainerMessenger::emojiSettingClear()
{
    m_emoClass = 0;
    m_emoCode = 0;
    m_isSelected = false;
    Logger::requestBuild(kTag, QStringLiteral("이모지 선택 해제됨"));
    notifyListeners();
}
