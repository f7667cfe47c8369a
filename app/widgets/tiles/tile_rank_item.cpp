/*
 * Builds one ranking row of four cells: place, masked name, region and count. The constructor does
 * all the work, with the static helpers turning the raw values into the shown texts. Nothing
 * updates a row afterwards, so a changed ranking needs new rows. Whether m_medal is set decides
 * how the place is shown and what placeText() answers.
 */
#include "app/widgets/tiles/tile_rank_item.h"

#include "app/managers/manager_auth.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/others_text.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TileRankItem::TileRankItem(const QString &displayName, int rank, const QString &userID, const QString &area, int count,
                           QWidget *parent)
    : QWidget(parent)
    , m_name(nameText(displayName, userID))
    , m_place(new QLabel(this))
{
    setObjectName(u"tileRankItem"_s);
    setFixedHeight(kHeight);

    auto *placeCell = new QWidget;
    placeCell->setFixedWidth(kPlaceWidth);
    auto *placeLayout = new QHBoxLayout(placeCell);
    placeLayout->setContentsMargins(0, 0, 10, 0);
    placeLayout->addStretch(1);
    const QString medal = medalAsset(rank);
    if (!medal.isEmpty()) {
        m_medal = new AssetIcon(medal, AssetIcon::sizeAtWidth(medal, 30), std::nullopt, this);
        m_medal->setObjectName(u"rankMedal"_s);
        // With a medal the label joins no layout but is still a child of the row, so it is hidden
        // rather than left lying at the row's corner.
        m_place->hide();
        placeLayout->addWidget(m_medal);
    } else {
        m_place->setObjectName(u"rankPlace"_s);
        m_place->setTextFormat(Qt::PlainText);
        m_place->setText(u"%1위"_s.arg(rank));
        // Scaled down to fit the cell.
        const int room = kPlaceWidth - 10;
        // The room is 55 - 10 = 45 px, the cell less the right margin set on placeLayout; the two
        // 10s must change together.
        m_place->setFont(RoziziTheme::fittedFont(ThemeText::bodySemibold, m_place->text(), room, m_place->font()));
        placeLayout->addWidget(m_place);
    }

    auto *name = subTitleText(m_name, 1);
    name->setObjectName(u"rankName"_s);
    QPalette dark = name->palette();
    dark.setColor(QPalette::WindowText, RoziziTheme::color(ThemeColor::text));
    name->setPalette(dark);
    QFont nameFont = name->font();
    nameFont = RoziziTheme::font(ThemeText::body, nameFont);
    name->setFont(nameFont);
    name->setMinimumWidth(1); // cut to its share, never widening the row
    name->setSizePolicy(QSizePolicy::Ignored, name->sizePolicy().verticalPolicy());

    auto *region = new QLabel(area);
    region->setObjectName(u"rankArea"_s);
    region->setTextFormat(Qt::PlainText);
    region->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @small; }"));
    region->setContentsMargins(0, 0, 10, 0);

    auto *counted = new QLabel(countText(count));
    counted->setObjectName(u"rankCount"_s);
    counted->setTextFormat(Qt::PlainText);
    counted->setAlignment(Qt::AlignCenter);
    counted->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @bodySemibold; }"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(placeCell);
    // Place and region keep their own widths, and name and count share the rest 12 to 5. With 170
    // px left over, the name gets about 120 and the count 50.
    row->addWidget(name, 12);
    row->addWidget(region);
    row->addWidget(counted, 5);
}

// An empty result makes the constructor write the place as text, so 4 gives "4위", and 0 or a
// negative rank also ends up as text.
QString TileRankItem::medalAsset(int rank)
{
    switch (rank) {
    case 1: return u"assets/images/gold.png"_s;
    case 2: return u"assets/images/silver.png"_s;
    case 3: return u"assets/images/bronze.png"_s;
    default: return {};
    }
}

QString TileRankItem::nameText(const QString &displayName, const QString &userID)
{
    // The nickname is another listener's: isolated, so that it cannot turn the ID after it.
    return toolkit::others_text::isolated(displayName) + u"("_s + AuthManager::nonIdentify(userID) + u")"_s;
}

QString TileRankItem::countText(int count)
{
    return u"%1회"_s.arg(count);
}

QString TileRankItem::placeText() const
{
    return m_medal ? QString() : m_place->text();
}
