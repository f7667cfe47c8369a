/*
 * Draws the header of a programme's home and places its parts as it folds and unfolds. The
 * background, the decoration, the shades and the tab strip's ground are painted in paintEvent; the
 * person, the titles, the buttons and the controls are child widgets placed by relayout. Both read
 * the controller's sizes and scroll offset, so pictures and widgets move together. The
 * controller's changed signal leads to refresh, which renews the button states and the controls
 * before a relayout, while frameChanged leads straight to relayout. preparePictures can fill the
 * pixmap cache beforehand, so that the constructor finds its pictures decoded.
 */
#include "app/widgets/panels/panel_program_home_header.h"

#include "app/controllers/controller_route_program_home.h"
#include "app/models/model_utils.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/tab_strip.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/run_aside.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr auto kTag = "PanelProgramHomeHeader";
constexpr int kButtonRowHeight = 45;
// Room kept at the lower edge for the tab strip: the button row, the person and the titles are
// placed above it.
constexpr int kBottomGap = 45;
const QColor kDarkYellow = RoziziTheme::color(ThemeColor::darkYellow);

QString backgroundPath(const ModelProgram &program)
{
    return QStringLiteral(":/assets/images/img_program/background/BG_%1.jpg").arg(program.bgMain);
}

std::optional<QString> decorationPath(const ModelProgram &program)
{
    if (program.bgMainObj < 1 || program.bgMainObj > 3)
        return std::nullopt;
    // Built from the number as it stands, so the range test above is what keeps other numbers from
    // naming a picture. With nullopt the constructor leaves m_decoration null and paintEvent skips
    // it.
    return QStringLiteral(":/assets/images/img_program/object/%1.png").arg(program.bgMainObj);
}

// The file a bundled picture of the header is read from: its @2x one when a screen of the
// application has a ratio above 1 (the header draws any picture across its box, so a finer
// file only draws sharper). Also the picture's key in the pixmap cache.
QString headerFile(const QString &path)
{
    return assetFile(path, qGuiApp->devicePixelRatio());
}

// A bundled picture as the header shows it, from the pixmap cache when it was decoded before.
QPixmap headerPicture(const QString &path)
{
    const QString file = headerFile(path);
    QPixmap picture;
    if (!QPixmapCache::find(file, &picture)) {
        // On a miss the picture is decoded here, on the interface thread. The cache may also drop
        // entries to keep its size limit, so this path is needed even after preparePictures has
        // run.
        picture = QPixmap::fromImage(readAssetFile(file));
        QPixmapCache::insert(file, picture);
    }
    return picture;
}

// A header button's look at a share of its full size (the row is scaled down as a whole).
void styleHeaderButton(QPushButton *button, double scale)
{
    // Icon, font and padding shrink by the same share: at 0.8 the icon is 20 instead of 25 and the
    // side padding 8 instead of 10.
    button->setIconSize(QSize(qRound(25 * scale), qRound(25 * scale)));
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { color: white; background: transparent; border: none; font-weight: bold;"
                                             " %1; padding: 0 %2px; }"
                                             "QPushButton:disabled { color: @white35; }")
                              .arg(RoziziTheme::fontSizeCss(RoziziTheme::textStyle(ThemeText::headingBold).pixelSize * scale))
                              .arg(qRound(10 * scale)));
}

QPushButton *headerButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    styleHeaderButton(button, 1.0);
    return button;
}

QFrame *whiteLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedSize(1, 20);
    line->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @white63; }"));
    return line;
}

} // namespace

// The controller is held by reference and must outlive the header. The tab strip is made by the
// caller but becomes a child of the header at the end of the constructor.
PanelProgramHomeHeader::PanelProgramHomeHeader(RouteProgramHomeController &controller, TabStrip *tabs, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_tabs(tabs)
{
    setObjectName(QStringLiteral("PanelProgramHomeHeader"));
    const ModelProgram &program = controller.program();
    // The programme's pictures, name and air time are read once, here; refresh does not look at
    // them again, so another programme needs a new header.
    m_background = headerPicture(backgroundPath(program));
    if (const std::optional<QString> decoration = decorationPath(program))
        m_decoration = headerPicture(*decoration);

    if (!program.imgPerson.isEmpty()) {
        RoziziImageView::Options options;
        options.path = ModelUtils::roziziImageProgramUrlParser(program.imgPerson);
        options.fit = BoxFit::contain;
        options.alignment = Qt::AlignBottom | Qt::AlignHCenter;
        options.overBackground = true;
        m_person = new RoziziImageView(options, this);
        m_person->setObjectName(QStringLiteral("homePerson"));
        // The picture covers much of the header, so it lets taps and hovering through to what lies
        // beneath it.
        m_person->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!program.imgTitle.isEmpty()) {
        RoziziImageView::Options options;
        options.path = ModelUtils::roziziImageProgramUrlParser(program.imgTitle);
        options.fit = BoxFit::fitHeight;
        // The same 60 as the box relayout gives this picture; the two have to change together.
        options.height = 60;
        options.alignment = Qt::AlignBottom | Qt::AlignHCenter;
        options.overBackground = true;
        m_titlePicture = new RoziziImageView(options, this);
        m_titlePicture->setObjectName(QStringLiteral("homeTitlePicture"));
        m_titlePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The picture and the name share one place, and relayout picks between them by the
        // picture's state, so a change of state has to run it.
        connect(m_titlePicture, &RoziziImageView::stateChanged, this, [this] { relayout(); });
    }
    // The name stands in the title's place until a title picture is drawn there: while it
    // loads, when it cannot be drawn, and for a programme without one.
    m_titleName = new QLabel(program.pName, this);
    m_titleName->setObjectName(QStringLiteral("homeTitleName"));
    m_titleName->setTextFormat(Qt::PlainText);
    m_titleName->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_titleName->setWordWrap(true);
    m_titleName->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleName->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; background: transparent; @titleBold; }"));

    // The three buttons.
    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("homeButtons"));
    auto *row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_info = headerButton(QStringLiteral("homeInfo"), m_buttonRow);
    m_info->setText(QStringLiteral("프로그램 정보"));
    m_info->setIcon(assetIcon(QStringLiteral("assets/images/ic_programhome/ic_proginfo.png")));
    m_subscribe = headerButton(QStringLiteral("homeSubscribe"), m_buttonRow);
    m_attend = headerButton(QStringLiteral("homeAttend"), m_buttonRow);
    m_attend->setText(QStringLiteral("출석체크"));
    m_attend->setIcon(assetIcon(QStringLiteral("assets/images/ic_programhome/ic_attend.png")));
    row->addWidget(m_info);
    row->addWidget(whiteLine(m_buttonRow), 0, Qt::AlignVCenter);
    row->addWidget(m_subscribe);
    row->addWidget(whiteLine(m_buttonRow), 0, Qt::AlignVCenter);
    row->addWidget(m_attend);
    connect(m_info, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onClickProgramInfoBtn(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_subscribe, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onClickSubscribeBtn(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_attend, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onClickAttendBtn(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });

    // The collapsed title: the round person picture, the air time over the name.
    m_collapsedTitle = new QWidget(this);
    m_collapsedTitle->setObjectName(QStringLiteral("homeCollapsedTitle"));
    // Needed for HoverMove events, which eventFilter reads along with Enter to unfold the header.
    m_collapsedTitle->setAttribute(Qt::WA_Hover);
    m_collapsedTitle->installEventFilter(this);
    auto *titleRow = new QHBoxLayout(m_collapsedTitle);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    if (!program.imgPerson.isEmpty()) {
        RoziziImageView::Options options;
        options.path = ModelUtils::roziziImageProgramUrlParser(program.imgPerson);
        options.fit = BoxFit::cover;
        options.width = 40;
        options.height = 40;
        options.shape = BoxShape::circle;
        options.overBackground = true;
        auto *circle = new RoziziImageView(options, m_collapsedTitle);
        circle->setFixedSize(40, 40);
        titleRow->addWidget(circle);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *time = new QLabel(program.dispTime, m_collapsedTitle);
    time->setObjectName(QStringLiteral("homeDispTime"));
    time->setTextFormat(Qt::PlainText);
    time->setFixedWidth(185);
    time->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; @caption; }"));
    auto *name = new toolkit::BoundedLabel(program.pName, 1, m_collapsedTitle);
    name->setObjectName(QStringLiteral("homeName"));
    name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; @titleBold; }"));
    texts->addWidget(time);
    texts->addWidget(name);
    titleRow->addLayout(texts);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("homeBack"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setAutoRaise(true);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_back->setIcon(assetIcon(QStringLiteral("assets/images/ic_appBar/ic_action_bar_back.png"), QColor(Qt::white)));
    m_back->setIconSize(QSize(12, 24));
    connect(m_back, &QToolButton::clicked, this, &PanelProgramHomeHeader::backTapped);

    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("homeDetailControls"));
    // Installed on m_controls by its parent argument. rebuildControls fetches it again and casts
    // it to QHBoxLayout, so the type must stay the same.
    new QHBoxLayout(m_controls);

    m_tabs->setParent(this);
    // Setting a new parent hides a widget, so the strip has to be shown again.
    m_tabs->show();
    connect(&m_controller, &RouteProgramHomeController::changed, this, &PanelProgramHomeHeader::refresh);
    // Scrolling needs new positions but not new controls, so it skips refresh; otherwise the
    // control buttons would be replaced with each frame, even under a press.
    connect(&m_controller, &RouteProgramHomeController::frameChanged, this, &PanelProgramHomeHeader::relayout);
    // Comes last, because relayout places the widgets made above and would otherwise meet some
    // that do not exist yet.
    refresh();
}

void PanelProgramHomeHeader::refresh()
{
    const bool subscribed = m_controller.isSubscribed();
    m_subscribe->setText(subscribed ? QStringLiteral("구독해제") : QStringLiteral("구독하기"));
    m_subscribe->setIcon(subscribed ? assetIcon(QStringLiteral("assets/images/ic_programhome/ic_subscribe_active.png"), kDarkYellow)
                                    : assetIcon(QStringLiteral("assets/images/ic_programhome/ic_subscribe_normal.png")));
    // Set at each refresh, so the button follows the controller in both directions; a disabled one
    // takes the paler colour of its style.
    m_attend->setEnabled(m_controller.attendEnabled());
    rebuildControls();
    relayout();
}

// Empties the box and fills it again from the controller's current control type: one report
// button, or edit and delete with a line between them. With controls not visible, or for a notice,
// the box stays empty.
void PanelProgramHomeHeader::rebuildControls()
{
    QLayout *layout = m_controls->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // A control may be the one whose tap is running now.
        if (QWidget *old = item->widget()) {
            // Deletion waits for the event loop, so the old button is hidden now; otherwise it
            // would stay visible next to its replacement until then.
            old->hide();
            old->deleteLater();
        }
        // Frees the layout's item, which takeAt handed over to the caller; the widget it stood for
        // is not deleted with it.
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QHBoxLayout *>(layout)->setSpacing(8);
    auto textButton = [this, layout](const QString &text, const QString &name, const QString &colour) {
        auto *button = new QPushButton(text, m_controls);
        button->setObjectName(name);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { color: %1; background: transparent; border: none; @body; }").arg(colour));
        layout->addWidget(button);
        // Shown now, so that the box measures it below (a layout would show it only later).
        button->show();
        return button;
    };
    if (m_controller.controlsVisible()) {
        switch (m_controller.controlType()) {
        case TextDetailControlType::normal: {
            auto *report = textButton(QStringLiteral("신고"), QStringLiteral("homeReport"), QStringLiteral("white"));
            connect(report, &QPushButton::clicked, this, [this] { m_controller.runReport(); });
            break;
        }
        case TextDetailControlType::my: {
            auto *edit = textButton(QStringLiteral("수정"), QStringLiteral("homeEdit"), QStringLiteral("white"));
            connect(edit, &QPushButton::clicked, this, [this] { m_controller.runEdit(this); });
            auto *line = new QFrame(m_controls);
            line->setFixedSize(1, 14);
            line->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @textHint; }"));
            layout->addWidget(line);
            line->show();
            auto *remove = textButton(QStringLiteral("삭제"), QStringLiteral("homeDelete"), RoziziTheme::css(ThemeColor::danger));
            connect(remove, &QPushButton::clicked, this, [this] { m_controller.runDelete(); });
            break;
        }
        case TextDetailControlType::notice: break;
        }
    }
    // Shrinks or grows the box to its new content, as it sits in no layout that would do so.
    m_controls->adjustSize();
}

// Places the child widgets from the header's size, the controller's sizes and offset, and the room
// kept at the right. It can run at any time after construction and starts from the full button
// look, so its result does not depend on the run before. The header's look is either expanded
// (person, title and buttons) or collapsed (the small title); the strip, the back button and the
// controls are placed in both.
void PanelProgramHomeHeader::relayout()
{
    const int w = width();
    const int h = height();
    const auto sizes = m_controller.sizes();
    const double offset = m_controller.offset();
    const bool expanded = m_controller.expandedLook();
    // Where the lower edge of the pictures stands after scrolling: an expanded height of 400 and
    // an offset of 100 give 300. The row and the person are placed from it, which makes them rise
    // with the painted pictures.
    const int picturesBottom = int(sizes.appBarExpandedHeight - offset);

    // The tab strip along the bottom edge, inset by a thirtieth of the width.
    const int inset = w / 30;
    // At a width of 360 the inset is 12, and the strip runs from 12 for 336. paintEvent takes its
    // white ground from this geometry.
    m_tabs->setGeometry(inset, h - int(RouteProgramHomeController::kTabStripHeight), w - 2 * inset,
                        int(RouteProgramHomeController::kTabStripHeight));
    m_back->setGeometry(0, 0, 30, int(RouteProgramHomeController::kToolbarHeight));
    m_controls->adjustSize();
    m_controls->move(w - m_controls->width() - 16, (int(RouteProgramHomeController::kToolbarHeight) - m_controls->height()) / 2);

    // The buttons just above the tab strip, scaled down as a whole to fit.
    if (m_rowScale != 1.0) {
        // The full look comes back before the row is measured. Measured while scaled down, a row
        // would seem to fit and would stay small after the window grew.
        for (QPushButton *button : {m_info, m_subscribe, m_attend})
            styleHeaderButton(button, 1.0);
        m_rowScale = 1.0;
    }
    // Within 30 of the left edge and 30 (or the room kept at the right) of the right edge.
    const int rightMargin = std::max(30, m_rightRoom);
    // At a width of 360 with no extra room at the right this is 300. The floor of 0 covers a
    // header narrower than its margins.
    const int span = std::max(0, w - 30 - rightMargin);
    const int natural = m_buttonRow->sizeHint().width();
    // A header with no room yet (0 wide before its first layout) keeps the row's full look:
    // scaled to nothing, its texts would ask for fonts of no size.
    if (span > 0 && natural > span) {
        // A row 400 wide in a span of 300 gets 0.75, which makes its icons 19 and its side padding
        // 8 after rounding.
        m_rowScale = double(span) / natural;
        for (QPushButton *button : {m_info, m_subscribe, m_attend})
            styleHeaderButton(button, m_rowScale);
    }
    // Measured again after scaling, since rounded icons, padding and fonts do not shrink by the
    // exact share; the limit keeps the row inside the span.
    const int rowWidth = std::min(m_buttonRow->sizeHint().width(), span);
    // Ends 45 above the pictures' lower edge, but starts no lower than 230 and no higher than 0. A
    // pictures' bottom of 400 gives 310, cut to 230; 280 gives 190; 60 gives 0.
    const int rowTop = std::min(std::max(picturesBottom - kBottomGap - kButtonRowHeight, 0), 230);
    // Centred in the span, not in the header: a row 260 wide in a span of 300 starts at 50.
    m_buttonRow->setGeometry(30 + (span - rowWidth) / 2, rowTop, rowWidth, kButtonRowHeight);
    m_buttonRow->setVisible(expanded);

    if (m_person) {
        // Behind the buttons, standing on the tab strip, and going up with the header as it
        // folds. Where the unfolded header is too low for its full height (the smaller
        // window) it is drawn smaller, never cut at the header's top.
        const int expandedBottom = int(sizes.appBarExpandedHeight) - kBottomGap;
        // 255 times 0.05, cut to 12: the picture starts 12 lower and loses that much height, as
        // its lower edge stays.
        const int shift = int((280 - 25) * 0.05);
        // With an expanded height of 400 the bottom is 355 and the top 112, so the person is 243
        // high. With 250 the bottom is 205, the top would be -38 and is held at 0, and the height
        // shrinks to 205.
        const int expandedTop = std::max(0, expandedBottom - (280 - 25) + shift);
        // The height comes from the unfolded header and the scroll moves the top alone, so folding
        // slides the person without rescaling it: a top of 112 becomes 12 at an offset of 100.
        m_person->setGeometry(w / 15, expandedTop + picturesBottom - int(sizes.appBarExpandedHeight), w - 2 * (w / 15),
                              std::max(0, expandedBottom - expandedTop));
        m_person->setVisible(expanded);
        m_person->lower();
    }
    // The title: a box 140 high ending 45 above the header's bottom edge; its picture sits
    // above the buttons.
    const int titleBottom = h - kBottomGap;
    // Any state other than a drawn picture counts as not drawn, which brings the name forward
    // while loading as well as after a failure.
    const bool titleDrawn = m_titlePicture && m_titlePicture->state() == RoziziImageView::State::picture;
    if (m_titlePicture) {
        // Ends 15 above the button row: with the row at 230 the box runs from 155 to 215. The name
        // below gets the same height and place, inset by 30 at both sides.
        m_titlePicture->setGeometry(0, rowTop - 15 - 60, w, 60);
        m_titlePicture->setVisible(expanded && titleDrawn);
    }
    m_titleName->setGeometry(30, rowTop - 15 - 60, std::max(0, w - 60), 60);
    m_titleName->setVisible(expanded && !titleDrawn);
    m_collapsedTitle->adjustSize();
    // Centred in the height above the strip's gap: in a header 105 high a title 40 high starts at
    // 10. A title higher than that room starts at 0 instead of above the header.
    m_collapsedTitle->move(30, std::max(0, (titleBottom - m_collapsedTitle->height()) / 2));
    m_collapsedTitle->setVisible(!expanded);
    // The back button and the controls are lifted above the titles, so that a wide title cannot
    // cover them and take their taps.
    m_back->raise();
    m_controls->raise();
    // The painted pictures follow the offset too, and moving the children would not repaint all of
    // them.
    update();
}

void PanelProgramHomeHeader::setRightRoom(int room)
{
    // An unchanged value is dropped, as a relayout may restyle the three buttons. Room up to 30
    // changes nothing on screen, because relayout keeps at least that margin.
    if (room == m_rightRoom)
        return;
    m_rightRoom = room;
    relayout();
}

void PanelProgramHomeHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool PanelProgramHomeHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_collapsedTitle && (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove))
        m_controller.expandAppBar();
    // The event is passed on rather than swallowed, so the title still handles its own hovering.
    return QWidget::eventFilter(watched, event);
}

void PanelProgramHomeHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    // Until the controller knows a screen height, 768 stands in for it, so the boxes below do not
    // come out with no height.
    const int windowHeight = m_controller.screenSize().height() > 0 ? m_controller.screenSize().height() : 768;
    const auto sizes = m_controller.sizes();
    // Negative while scrolled, which moves the pictures and shades up; what leaves the header at
    // the top is clipped.
    const double top = -m_controller.offset();
    const double picturesHeight = sizes.appBarExpandedHeight;
    // Fills the header first, so that parts no picture reaches have a ground of their own.
    painter.fillRect(rect(), RoziziTheme::color(ThemeColor::text));

    // The background covers a box as wide as the window and half as high.
    const QRectF backgroundBox(0, top, w, windowHeight / 2.0);
    if (!m_background.isNull()) {
        // The picture is scaled until it covers the box and the excess is cut at both sides or at
        // the bottom. A picture of 1000 by 800 over a box of 360 by 400 becomes 500 by 400, so the
        // source starts at 140 and is 720 wide and 800 high in the picture's own pixels.
        const QSizeF size = QSizeF(m_background.size()).scaled(backgroundBox.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF source((size.width() - backgroundBox.width()) / 2 * m_background.width() / size.width(), 0,
                            backgroundBox.width() * m_background.width() / size.width(),
                            backgroundBox.height() * m_background.height() / size.height());
        painter.drawPixmap(backgroundBox, m_background, source);
    }
    if (!m_decoration.isNull()) {
        // Drawn across the full width and cut at the bottom when too high. At a width of 360 and a
        // window height of 800, a picture of 1000 by 2000 would be 720 high; the limit is about
        // 615, so about 1709 of its 2000 rows are drawn, at an unchanged ratio.
        const double height = std::min(windowHeight / 1.3, double(w) * m_decoration.height() / std::max(1, m_decoration.width()));
        painter.drawPixmap(QRectF(0, top, w, height), m_decoration, QRectF(0, 0, m_decoration.width(), height * m_decoration.width() / w));
    }
    // A shade from the middle upwards, and one over the lower part.
    QLinearGradient upper(0, top + picturesHeight / 2, 0, top);
    // The gradient runs upwards, so stop 0 is at the middle of the pictures and stop 1, clear, at
    // their top.
    upper.setColorAt(0, RoziziTheme::color(ThemeColor::black20));
    upper.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(0, top, w, picturesHeight / 2), upper);
    QLinearGradient lower(0, top, 0, top + picturesHeight);
    // The stops are shares of the pictures' height: for 400 without scrolling the shade is clear
    // down to 220, reaches black10 at 260 and is full black from 380 on.
    lower.setColorAt(0.55, Qt::transparent);
    lower.setColorAt(0.65, RoziziTheme::color(ThemeColor::black10));
    lower.setColorAt(0.95, Qt::black);
    lower.setColorAt(1.0, Qt::black);
    painter.fillRect(QRectF(0, top, w, picturesHeight), lower);

    // The tab strip's white ground with its rounded upper corners.
    const QRect strip = m_tabs->geometry();
    QPainterPath path;
    // Extended below by the corner radius of 20, so the lower curves fall outside the header,
    // whose lower edge is also the strip's.
    path.addRoundedRect(QRectF(strip).adjusted(0, 0, 0, 20), 20, 20);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
}

// Decodes the header pictures of a programme that are not in the cache yet, away from the
// interface thread, and finishes when they are stored. Awaited before a header is made, it spares
// the constructor that work. The programme is taken by value, so the coroutine works on its own
// copy.
QCoro::Task<void> PanelProgramHomeHeader::preparePictures(ModelProgram program)
{
    QStringList missing;
    for (const std::optional<QString> &path : {std::optional<QString>(backgroundPath(program)), decorationPath(program)}) {
        QPixmap cached;
        // Looked up under headerFile's name, the key headerPicture uses too; with another key the
        // prepared pictures would not be found.
        if (path && !QPixmapCache::find(headerFile(*path), &cached))
            missing.append(headerFile(*path));
    }
    if (missing.isEmpty())
        co_return;
    // Only images cross the threads; the pixmaps are made here, on the interface thread.
    std::function<QList<QImage>()> decode = [missing] {
        QList<QImage> images;
        // One image goes in for each path, in the same order, as the loop that stores them pairs
        // image and path by position. The lambda has its own copy of the list, so the worker
        // shares nothing with the coroutine.
        for (const QString &path : missing)
            images.append(readAssetFile(path));
        return images;
    };
    const QList<QImage> images = co_await toolkit::runAside<QList<QImage>>(*QThreadPool::globalInstance(), std::move(decode));
    for (qsizetype i = 0; i < images.size(); ++i)
        QPixmapCache::insert(missing.at(i), QPixmap::fromImage(images.at(i)));
}
