#!/usr/bin/env python3
"""The source-tree checks under scripts/, each run on a small tree with one planted fault.

Usage: tests/scripts/test_tree_checks.py SOURCE_DIR [unittest arguments, say IncludeRules]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE_DIR = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))


def run(command, cwd, timeout=None):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=timeout)


class TreeCase(unittest.TestCase):
    """A temporary tree of files, run through one script."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="dod-tree-check-")
        self.addCleanup(shutil.rmtree, self.root)

    def clear(self):
        for entry in os.listdir(self.root):
            full = os.path.join(self.root, entry)
            shutil.rmtree(full) if os.path.isdir(full) else os.remove(full)

    def write(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(textwrap.dedent(text))

    # A limit for a script that might never end (one following a cycle of includes forever).
    TIMEOUT = None

    def check(self, script, *arguments, cwd=None):
        return run([os.path.join(SOURCE_DIR, "scripts", script), *arguments], cwd or self.root, self.TIMEOUT)

    def assertPasses(self, result):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def assertFailsNaming(self, result, *names):
        self.assertNotEqual(result.returncode, 0, result.stdout + result.stderr)
        for name in names:
            self.assertIn(name, result.stdout + result.stderr)


class PlantedFaults:
    """A script that passes the tree CLEAN and fails each of FAULTS planted on it: (what,
    file, text added to the file, what the script must say)."""

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.write(self.CLEAN)
        self.assertPasses(self.check(self.SCRIPT, self.root))

    def test_each_planted_fault_fails(self):
        for name, path, text, expected in self.FAULTS:
            with self.subTest(name):
                self.clear()  # no fault planted before stays for this one
                self.write(self.CLEAN)
                self.write({path: self.CLEAN.get(path, "") + text})
                self.assertFailsNaming(self.check(self.SCRIPT, self.root), path, expected)


class IncludeRules(PlantedFaults, TreeCase):
    SCRIPT = "check-includes"
    # A tree that keeps every rule; each case adds one file or line on top of it.
    CLEAN = {
        "app/routes/route_main.h": "#pragma once\n",
        "app/apis/api_report.h": "#pragma once\n",
        "app/managers/alarm_service.h": "#pragma once\n",
        "app/managers/alarm_service.cpp": '#include "app/managers/alarm_service.h"\n#include "alarm_service.h"\n',
        "app/widgets/tile.h": "#pragma once\n#include <QWidget>\nclass Tile : public QWidget\n{\n};\n",
        "app/widgets/tile.cpp": '#include "app/managers/alarm_service.h"\n#include <QWidget>\n',
        # A controller holds a widget as a context and may define QObjects of its own.
        "app/controllers/tile_controller.cpp": """\
            #include "app/apis/api_report.h"
            #include "../managers/alarm_service.h"
            #include <QPointer>
            #include <QWidget>
            // class Commented : public QLabel {};
            class TileFilter : public QObject
            {
            };
            """,
        "app/routes/route_main.cpp": '#include "app/routes/route_main.h"\n',
    }

    FAULTS = [
        ("a relative include of a higher layer", "app/managers/alarm_service.cpp",
         '#include "../routes/route_main.h"\n', "../routes/route_main.h (app/routes/route_main.h)"),
        ("a relative include through a detour", "app/managers/alarm_service.cpp",
         '#include "../managers/../routes/route_main.h"\n', "app/routes/route_main.h"),
        ("a widget that includes a route", "app/widgets/tile.cpp",
         '#include "app/routes/route_main.h"\n', "no file under app/widgets/ includes app/routes/"),
        ("a controller that includes a route", "app/controllers/tile_controller.cpp",
         '#include "app/routes/route_main.h"\n', "no file under app/controllers/ includes app/routes/"),
        ("a controller that includes a widget", "app/controllers/tile_controller.cpp",
         '#include "../widgets/tile.h"\n', "no file under app/controllers/ includes app/widgets/"),
        ("a widget that includes an endpoint", "app/widgets/tile.cpp",
         '#include "app/apis/api_report.h"\n', "no file under app/widgets/ includes app/apis/"),
        ("a route that includes an endpoint", "app/routes/route_main.cpp",
         '#include "../apis/api_report.h"\n', "no file under app/routes/ includes app/apis/"),
        ("a higher layer's header in angle brackets", "app/managers/alarm_service.cpp",
         "#include <app/routes/route_main.h>\n", "includes app/routes/route_main.h of dod_ui"),
        ("a detour through ../ in a path from the top", "app/widgets/tile.cpp",
         '#include "app/widgets/../routes/route_main.h"\n', "no file under app/widgets/ includes app/routes/"),
        ("a source file in no folder of the table", "extras/tool.cpp", "int tool();\n",
         "extras/tool.cpp: not in any folder of the table"),
        ("an include of a folder the table lacks", "app/widgets/tile.cpp", '#include "app/extras/tool.h"\n',
         "includes app/extras/tool.h, which is in no folder of the table"),
        ("an include that leads out of the checkout", "app/widgets/tile.cpp", '#include "../../../outside.h"\n',
         "includes ../../../outside.h, which leads out of the checkout"),
        ("a controller that includes a message box", "app/controllers/tile_controller.cpp",
         "#include <QMessageBox>\n", "app/controllers/tile_controller.cpp:9: includes <QMessageBox>"),
        ("a controller that includes a dialog by its module", "app/controllers/tile_controller.cpp",
         "#include <QtWidgets/QDialog>\n", "includes <QDialog>"),
        ("a controller that defines a Qt widget", "app/controllers/tile_controller.cpp",
         "class TileBadge : public QObject, public QLabel\n{\n};\n", "defines TileBadge, a widget (QLabel)"),
        ("a controller that defines one of our widgets", "app/controllers/tile_controller.cpp",
         "class TileHolder final : public Tile\n{\n};\n", "defines TileHolder, a widget (Tile)"),
    ]

    def test_the_allowed_list_excuses_its_files_only_while_they_need_it(self):
        self.write(self.CLEAN)
        self.write({
            "app/widgets/tile.cpp": '#include "app/apis/api_report.h"\n',
            "scripts/check-includes.allowed": "# today's offenders\napp/widgets/tile.cpp app/apis/\n",
        })
        self.assertPasses(self.check("check-includes", self.root))

        self.write({"app/widgets/other.cpp": '#include "app/apis/api_report.h"\n'})
        self.assertFailsNaming(self.check("check-includes", self.root), "app/widgets/other.cpp:1")

        self.write({"app/widgets/tile.cpp": "\n", "app/widgets/other.cpp": "\n"})
        self.assertFailsNaming(self.check("check-includes", self.root),
                               "scripts/check-includes.allowed:2: app/widgets/tile.cpp no longer includes app/apis/")


class ServiceIncludeRules(PlantedFaults, TreeCase):
    """Views never call the servers: widgets and routes reach the services through controllers,
    whose headers declare the services ahead, and call no static task nor make a manager."""
    SCRIPT = "check-includes"
    TIMEOUT = 300  # the planted cycle of headers must end
    CLEAN = dict(IncludeRules.CLEAN, **{
        "app/services/podcast_service.h": """\
            #pragma once
            #include <QCoroTask>
            class PodcastService
            {
            public:
                QCoro::Task<int> fetch(int page);
                [[nodiscard]] static QCoro::Task<int> top();
            };
            """,
        "app/managers/manager_cs.h": """\
            #pragma once
            #include <QCoroTask>
            class CsManager
            {
            public:
                static int count();
                QCoro::Task<void> ask(QString text);
            };
            """,
        "app/controllers/podcast_lists.h": """\
            #pragma once
            #include "app/navigation/dialog_presenter.h"
            #include <QCoroTask>
            class PodcastService;
            class PodcastLists
            {
            public:
                struct Page
                {
                    static QString title(int id);
                };
                static QCoro::Task<std::optional<QList<int>>>
                programs(int page);
                static QString title(int id) { return QCoro::Task<int>::name(id); }
                QCoro::Task<void> reload(PodcastService *service);
            };
            """,
        "app/controllers/podcast_lists.cpp": '#include "app/controllers/podcast_lists.h"\n'
                                             '#include "app/services/podcast_service.h"\n',
        "app/navigation/dialog_presenter.h": '#pragma once\n#include "dialog_icon.h"\n',
        "app/navigation/dialog_icon.h": "#pragma once\n",
        # A cycle of headers ends.
        "app/navigation/cycle_a.h": '#pragma once\n#include "app/navigation/cycle_b.h"\n',
        "app/navigation/cycle_b.h": '#pragma once\n#include "app/navigation/cycle_a.h"\n',
        "app/widgets/podcast_tile.cpp": """\
            #include "app/controllers/podcast_lists.h"
            #include "app/navigation/cycle_a.h"
            #include "app/managers/manager_cs.h"
            // Was: co_await PodcastLists::programs(1); and CsManager manager;
            /* PodcastService::top() */
            void PodcastTile::load(CsManager *manager)
            {
                const QString title = PodcastLists::title(CsManager::count()) + PodcastLists::Page::title(1);
                const QString hint = "PodcastLists::programs(2)";
                co_await m_lists->reload(m_service);
                co_await manager->ask(u"CsManager manager;"_s);
                CsManager *other = m_context.get<CsManager>();
            }
            """,
    })

    FAULTS = [
        ("a widget that includes a service", "app/widgets/tile.cpp",
         '#include "app/services/podcast_service.h"\n', "no file under app/widgets/ includes app/services/"),
        ("a route that includes a service", "app/routes/route_main.cpp",
         '#include "../services/podcast_service.h"\n', "no file under app/routes/ includes app/services/"),
        ("a service two headers behind a widget's include", "app/navigation/dialog_icon.h",
         '#include "../services/podcast_service.h"\n',
         "app/widgets/podcast_tile.cpp:1: reaches app/services/podcast_service.h through "
         "app/controllers/podcast_lists.h -> app/navigation/dialog_presenter.h -> app/navigation/dialog_icon.h"),
        ("an endpoint behind a cycle of headers", "app/navigation/cycle_b.h",
         '#include "app/apis/api_report.h"\n',
         "app/widgets/podcast_tile.cpp:2: reaches app/apis/api_report.h through "
         "app/navigation/cycle_a.h -> app/navigation/cycle_b.h"),
        ("a route that calls a controller's static task", "app/routes/route_main.cpp",
         "void RouteMain::open()\n{\n    const auto rows = co_await PodcastLists::programs(1);\n}\n",
         "app/routes/route_main.cpp:4: calls PodcastLists::programs, a static that reaches the server"),
        ("a widget that calls a service's static task", "app/widgets/tile.cpp",
         "int Tile::top() { return co_await PodcastService::top ( ); }\n", "calls PodcastService::top"),
        ("a widget that makes a manager of its own", "app/widgets/tile.cpp",
         "void Tile::ask()\n{\n    CsManager manager;\n    co_await manager.ask(text());\n}\n",
         "app/widgets/tile.cpp:5: makes a CsManager of its own"),
        ("a route that holds a manager made on the heap", "app/routes/route_main.cpp",
         "void RouteMain::ask() { m_cs = std::make_unique<CsManager>(); }\n", "makes a CsManager of its own"),
    ]

    def test_the_allowed_list_excuses_no_chain_nor_call(self):
        self.write(self.CLEAN)
        self.write({
            "app/navigation/cycle_a.h": '#pragma once\n#include "app/services/podcast_service.h"\n',
            "app/widgets/tile.cpp": "void Tile::top() { PodcastService::top(); }\n",
            "scripts/check-includes.allowed": "app/widgets/podcast_tile.cpp app/services/\n"
                                              "app/widgets/tile.cpp app/services/\n",
        })
        self.assertFailsNaming(self.check("check-includes", self.root),
                               "app/widgets/podcast_tile.cpp:2: reaches app/services/podcast_service.h",
                               "app/widgets/tile.cpp:1: calls PodcastService::top")


class OneQObjectPerHeader(PlantedFaults, TreeCase):
    SCRIPT = "check-one-qobject-per-header"
    CLEAN = {
        "app/widgets/tile.h": """\
            #pragma once
            #include <QWidget>
            // A tile. Q_OBJECT in a comment counts for nothing: class B : public QWidget {
            class Tile : public QWidget
            {
                Q_OBJECT
            public:
                enum class Kind : int { a, b };
                struct Options { int size = 0; };
            };
            """,
        "app/widgets/loader.h": """\
            #pragma once
            #include <QObject>
            class LoaderBase : public QObject
            {
                Q_OBJECT
            };
            template <typename T>
            class Loader : public LoaderBase
            {
            };
            """,
        "app/widgets/tile_p.h": """\
            #pragma once
            #include "app/widgets/tile.h"
            class TilePart : public Tile { Q_OBJECT };
            class TileOtherPart : public QWidget { Q_OBJECT };
            """,
        "app/widgets/tile.cpp": '#include "app/widgets/tile_p.h"\n',
    }

    FAULTS = [
        ("a second class with Q_OBJECT", "app/widgets/tile.h",
         "class Second : public QObject\n{\n    Q_OBJECT\n};\n", "Second"),
        ("a second widget without Q_OBJECT", "app/widgets/tile.h",
         "class Second : public QFrame\n{\n};\n", "Second"),
        ("a second class derived from one of ours", "app/widgets/tile.h",
         "class Second final : public Tile\n{\n};\n", "Second"),
        ("a second class with Q_OBJECT on its first line", "app/widgets/tile.h",
         "class Second : public QObject { Q_OBJECT\n};\n", "Second"),
        ("another folder's private header", "app/panels/panel.cpp",
         '#include "app/widgets/tile_p.h"\n', "app/panels/panel.cpp:1: includes app/widgets/tile_p.h"),
        ("another screen's private header in the same folder", "app/widgets/badge.cpp",
         '#include "app/widgets/tile_p.h"\n', "app/widgets/badge.cpp:1: includes app/widgets/tile_p.h, another screen's"),
        ("a private header from a public header of the same screen", "app/widgets/tile.h",
         '#include "app/widgets/tile_p.h"\n', "app/widgets/tile.h:11: includes app/widgets/tile_p.h, a private header"),
        ("a private header from another private header", "app/widgets/badge_p.h",
         '#include "app/widgets/tile_p.h"\n', "app/widgets/badge_p.h:1: includes app/widgets/tile_p.h"),
    ]

    def test_a_screen_of_several_files_names_them_on_its_private_header(self):
        self.write(self.CLEAN)
        self.write({
            "app/widgets/tile_parts.cpp": '#include "app/widgets/tile_p.h"\n',
            "app/widgets/tile_p.h": "#pragma once\n// Also included by: tile_parts.cpp, tile_marquee.cpp\n",
        })
        self.assertPasses(self.check("check-one-qobject-per-header", self.root))
        self.write({"app/widgets/tile_other.cpp": '#include "app/widgets/tile_p.h"\n'})
        self.assertFailsNaming(self.check("check-one-qobject-per-header", self.root), "app/widgets/tile_other.cpp:1")

    def test_the_tests_may_include_any_private_header(self):
        self.write(self.CLEAN)
        self.write({"tests/app/widgets/test_tile.cpp": '#include "app/widgets/tile_p.h"\n'})
        self.assertPasses(self.check("check-one-qobject-per-header", self.root))


class FontSizeCheck(PlantedFaults, TreeCase):
    SCRIPT = "check-font-size-px"
    CLEAN = {
        "app/widgets/header.h": "class Header : public QWidget\n{\n    double m_titleSize = 17.5;\n};\n",
        "app/widgets/header.cpp": """\
            void style(QPushButton *button, double scale, int size)
            {
                button->setStyleSheet(QStringLiteral("QPushButton { font-size: %1px;"
                                                     " padding: 0 %2px; }")
                                          .arg(qRound(17 * scale))
                                          .arg(qRound(10 * scale)));
                button->setStyleSheet(u"font-size: %1px;"_s.arg(size));
                button->setStyleSheet(u"font-size: 17px;"_s);
                const QString opacity = QString::number(0.5, 'f', 2);
                // The padding may be fractional; the rounded scale fills the size.
                button->setStyleSheet(u"padding: %1px; font-size: %2px;"_s.arg(scale * 2).arg(qRound(17 * scale)));
                button->setStyleSheet(u"font-size: %1px;"_s.arg(scale, 0, 'f', 0));
            }
            """,
    }

    FAULTS = [
        ("a size in points", "app/widgets/header.cpp", 'auto s = u"font-size: 16pt;"_s;\n', "give it in px"),
        ("a QFont's point size", "app/widgets/header.cpp", "font.setPointSizeF(13);\n", "app/widgets/header.cpp:14:"),
        ("a fractional size written out", "account/page.cpp", 'auto s = u"font-size: 17.5px;"_s;\n',
         "account/page.cpp:1:"),
        ("a size filled in with decimals", "app/widgets/header.cpp",
         'auto s = QStringLiteral("color: white; font-size: %1px;"\n    " padding: 0 %2px;")\n'
         "    .arg(17 * scale, 0, 'f', 1)\n    .arg(10);\n",
         "app/widgets/header.cpp:14:"),
        ("a size filled in by a number in 'g'", "tests/gallery/label.cpp",
         'label->setStyleSheet(u"font-size: %1px"_s.arg(QString::number(size, \'g\', 3)));\n', "whole pixels"),
        ("a size filled in from a double without rounding", "app/widgets/header.cpp",
         'auto s = QStringLiteral("font-size: %1px;").arg(17 * scale);\n', "app/widgets/header.cpp:14:"),
        ("a size filled in from a share of the width", "app/widgets/header.cpp",
         'auto s = u"color: white; font-size: %1px;"_s.arg(width() * 0.07);\n', "whole pixels"),
        ("the second placeholder filled in from a double", "app/widgets/header.cpp",
         'auto s = QStringLiteral("padding: %1px;"\n    " font-size: %2px;")\n    .arg(qRound(10 * scale))\n'
         "    .arg(devicePixelRatioF() * 12);\n", "app/widgets/header.cpp:15:"),
        ("a double member of the screen's header", "app/widgets/header.cpp",
         'auto s = u"font-size: %1px;"_s.arg(m_titleSize);\n', "app/widgets/header.cpp:14:"),
    ]


class ThemeCheck(PlantedFaults, TreeCase):
    SCRIPT = "check-theme"
    CLEAN = {
        "app/utils/rozizi_theme.h": """\
            #define DOD_THEME_COLORS(X) \\
                X(textHint, 0xFF9E9E9E) /* the theme may write colours */ \\
                X(line, 0xFFE0E0E0)
            #define DOD_THEME_TEXT_STYLES(X) \\
                X(caption, 12, Normal)
            """,
        "app/utils/rozizi_theme.cpp": 'const char *sheet = "font-size: 12px; color: #9E9E9E";\n',
        "app/widgets/tile.h": """\
            class Tile : public QWidget
            {
                static constexpr int kLabelSize = RoziziTheme::textStyle(ThemeText::caption).pixelSize;
                static constexpr int kIconSize = 25;
            };
            """,
        "app/widgets/tile.cpp": """\
            #include "app/utils/rozizi_theme.h"
            #define DOD_TILE 1
            void Tile::build()
            {
                m_label->setStyleSheet(RoziziTheme::sheet(u"#tileBox { color: @textHint; @caption; border: 1px solid @line; }"));
                m_label->setFont(RoziziTheme::font(ThemeText::caption));
                const QColor shade = RoziziTheme::color(ThemeColor::black12);
                const QString icon = QStringLiteral("bell@2x.png");
                const int flags = 0x1F;
                painter.setPen(QColor(Qt::white));
                painter.fillRect(rect(), Qt::transparent);
                font.setPixelSize(kLabelSize);
                font.setPixelSize(std::max(1, kLabelSize * width() / textWidth));
                font.setPixelSize(m_style.labelSize);
                m_icon->setIconSize(QSize(kIconSize, kIconSize));
                m_title->setStyleSheet(u"QLabel { color: white; %1; }"_s.arg(RoziziTheme::fontSizeCss(width() * 0.07)));
            }
            """,
        "app/widgets/tile_sizes.h": "constexpr int kBadgeSize = 20;\n",
        # Blends of two colours, a theme colour's number, theme sizes scaled, shares of a height.
        "app/widgets/blend.cpp": """\
            QColor mixed(const QColor &from, const QColor &to, double t)
            {
                const QColor halfway(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
                return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                                        from.blueF() + (to.blueF() - from.blueF()) * t);
            }
            const QColor kTrack = QColor::fromRgba(RoziziTheme::grey300);
            void Blend::fonts(int h, qreal scale)
            {
                font.setPixelSize(qRound(RoziziTheme::textStyle(ThemeText::caption).pixelSize * scale));
                font.setPixelSize(int(RoziziTheme::textStyle(ThemeText::caption).pixelSize * 1.2));
                font.setPixelSize(std::max(1, int(h / 20)));
                font.setPixelSize(std::max(1, h - m_inset));
                label->setStyleSheet(RoziziTheme::fontSizeCss(std::max(1, int(h * 0.07))));
                const QFont fallback(family, -1, QFont::Normal);
                font.setPixelSize(int(h * 1e-1));
            }
            """,
        "tests/app/test_tile.cpp": 'QCOMPARE(label->styleSheet(), "color: #9e9e9e; font-size: 12px");\n',
        # Style sheets that name their widget: written in the call, through a name, by a
        # function of the file; one handed in from elsewhere is not followed.
        "app/widgets/sheets.cpp": """\
            QString skipStyle()
            {
                return QStringLiteral("QPushButton { border: none; }");
            }
            QLabel *plain(const QString &style)
            {
                auto *label = new QLabel;
                label->setStyleSheet(style);
                return label;
            }
            void Sheets::build()
            {
                const QString style = RoziziTheme::sheet(u"QLabel { color: @textHint; }"
                                                         "QLabel:disabled { color: @line; }");
                m_label->setStyleSheet(style);
                m_skip->setStyleSheet(skipStyle());
                m_page->setStyleSheet(QStringLiteral("#page { background: white; }"));
                m_page->setStyleSheet(QString());
                m_skip->setStyleSheet(m_skip->styleSheet() + u"QPushButton:hover { color: white; }"_s);
            }
            """,
        # The toolkit's palette holds what the toolkit draws; the application fills it in.
        "toolkit/toolkit_palette.h": "struct Palette { QColor barrier = QColor(0, 0, 0, 128); };\n",
        "toolkit/modal_route.cpp": """\
            void ModalBarrier::paintEvent(QPaintEvent *)
            {
                // Not QColor(0, 0, 0, 138) and not color.setAlphaF(): the palette's, faded.
                QPainter painter(this);
                painter.setOpacity(m_strength);
                painter.fillRect(rect(), palette().barrier);
            }
            """,
        # The account package's palette, which its pages name.
        "account/src/presentation/view/auth_palette.h": """\
            #define VAV_AUTH_COLORS(X) X(failed, 0xFFE53935)
            inline QString fontSizeCss(int pixels) { return QStringLiteral("font-size: %1px").arg(pixels); }
            """,
        "account/src/presentation/view/page.cpp": """\
            void Page::build()
            {
                m_error->setStyleSheet(QStringLiteral("QLabel { color: %1; %2; }")
                                           .arg(auth_palette::css(AuthColor::failed), auth_palette::fontSizeCss(AuthText::caption)));
                m_title->setText(u"<span style=\\"color:%1\\">VAV</span>"_s.arg(auth_palette::css(AuthColor::highlight)));
            }
            """,
    }

    FAULTS = [
        ("a style sheet that names no widget", "app/widgets/tile.cpp",
         'm_page->setStyleSheet(QStringLiteral("background: white;"));\n',
         "app/widgets/tile.cpp:18: m_page->setStyleSheet(QStringLiteral(\"background: white;\"));  <- a style sheet that names no widget"),
        ("a style sheet over two literals that names no widget", "app/widgets/tile.cpp",
         'm_box->setStyleSheet(RoziziTheme::sheet(u"background: @line;"\n    " border: none;"));\n', "app/widgets/tile.cpp:18:"),
        ("a style sheet set through a name", "app/widgets/sheets.cpp",
         'void more()\n{\n    const QString plainStyle = u"color: white;"_s;\n    m_title->setStyleSheet(plainStyle);\n}\n',
         "app/widgets/sheets.cpp:24: m_title->setStyleSheet(plainStyle);"),
        ("declarations beside a block", "app/widgets/sheets.cpp",
         'void more()\n{\n    const QString faded = u"color: white;"_s;\n    m_level->setStyleSheet(faded + u"QLabel { font-weight: bold; }"_s);\n}\n',
         "app/widgets/sheets.cpp:24:"),
        ("a style sheet a function of the file makes", "app/widgets/sheets.cpp",
         'QString boxStyle()\n{\n    return QStringLiteral("border: 1px solid white;");\n}\nvoid more() { m_box->setStyleSheet(boxStyle()); }\n',
         "app/widgets/sheets.cpp:25: void more() { m_box->setStyleSheet(boxStyle()); }"),
        ("a hex colour in a style sheet", "app/widgets/tile.cpp",
         'auto s = QStringLiteral("color: #9E9E9E;");\n', "app/widgets/tile.cpp:18:"),
        ("a short hex colour", "app/widgets/tile.cpp", 'auto s = u"background: #eee"_s;\n', "a hex colour"),
        ("an ARGB number", "app/widgets/tile.cpp", "constexpr QRgb kGrey = 0xFF9E9E9E;\n", "a hex colour"),
        ("a QColor from hex parts", "app/widgets/tile.cpp", "const QColor kGrey(0x9E, 0x9E, 0x9E);\n", "a hex colour"),
        ("a font size in a style sheet", "app/widgets/tile.cpp", 'auto s = u"font-size:14px"_s;\n', "a font size"),
        ("a QFont's pixel size", "app/widgets/tile.cpp", "font.setPixelSize(14);\n", "a font size"),
        ("a name the theme lacks", "app/widgets/tile.cpp",
         'auto s = RoziziTheme::sheet(u"color: @textHnit;");\n', 'the theme names no "@textHnit"'),
        ("a style sheet file", "app/widgets/tile.qss", "QLabel { color: #212121; }\n", "app/widgets/tile.qss:1:"),
        ("an rgba() colour in a style sheet", "app/widgets/tile.cpp",
         'auto s = u"background: rgba(0, 0, 0, 31);"_s;\n', "app/widgets/tile.cpp:18:"),
        ("an rgb() colour without spaces", "app/widgets/tile.cpp", 'auto s = u"color:rgb(33,33,33)"_s;\n',
         "a colour from numbers"),
        ("a QColor from decimal parts", "app/widgets/tile.cpp", "const QColor kShade(0, 0, 0, 97);\n",
         "a colour from numbers"),
        ("a QColor made on the spot", "app/widgets/tile.cpp", "painter.fillRect(rect(), QColor(255, 255, 255, 90));\n",
         "a colour from numbers"),
        ("a QColor from an RGB number", "app/widgets/tile.cpp", "const QColor kGrey(0x9E9E9E);\n",
         "a colour from numbers"),
        ("a QColor from fromRgb()", "app/widgets/tile.cpp", "auto c = QColor::fromRgb(158, 158, 158);\n",
         "a colour from numbers"),
        ("a qRgba() number", "app/widgets/tile.cpp", "image.fill(qRgba(0, 0, 0, 31));\n", "a colour from numbers"),
        ("a QColor by name", "app/widgets/tile.cpp", 'const QColor kRed(u"red"_s);\n', "a colour by name"),
        ("one of Qt's colours", "app/widgets/tile.cpp", "painter.setPen(Qt::darkGray);\n", "a colour of Qt's own"),
        ("a font shorthand with a size", "app/widgets/tile.cpp", 'auto s = u"font: bold 14px"_s;\n', "a font size"),
        ("a font size filled in at run time", "app/widgets/tile.cpp",
         'auto s = u"font-size: %1px"_s.arg(size);\n', "a font size"),
        ("a run-time font size of a fixed number", "app/widgets/tile.cpp", "auto s = RoziziTheme::fontSizeCss(14);\n",
         "a font size"),
        ("a pixel size from a constant beside it", "app/widgets/tile.cpp",
         "constexpr int kTitleSize = 20;\nvoid Tile::title() { font.setPixelSize(kTitleSize); }\n",
         "app/widgets/tile.cpp:18: constexpr int kTitleSize = 20;  <- a font size (the pixel size at app/widgets/tile.cpp:19)"),
        ("a pixel size from the class's header", "app/widgets/tile.h", "static constexpr int kLabelSize = 12;\n",
         "app/widgets/tile.h:6: static constexpr int kLabelSize = 12;"),
        ("a pixel size from another file's style", "app/widgets/tile_style.h", "struct Style { int labelSize = 12; };\n",
         "app/widgets/tile_style.h:1:"),
        ("a colour by its set name", "app/widgets/tile.cpp", 'QColor grey;\ngrey.setNamedColor(u"grey"_s);\n',
         "app/widgets/tile.cpp:19:"),
        ("a colour read from a string", "app/widgets/tile.cpp", "auto c = QColor::fromString(m_name);\n",
         "a colour by name"),
        ("a CSS colour name in a style sheet", "app/widgets/tile.cpp", 'auto s = u"QLabel { color: gray; }"_s;\n',
         "app/widgets/tile.cpp:18:"),
        ("a CSS colour name in a border", "app/widgets/tile.cpp",
         'auto s = RoziziTheme::sheet(u"border: 1px solid LightGray; color: @textHint;");\n', "a colour by name"),
        ("a CSS colour name in a gradient", "app/widgets/tile.cpp",
         'auto s = u"background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 @black54, stop: 1 silver);"_s;\n',
         "a colour by name"),
        ("a colour in rich text", "app/widgets/tile.cpp", 'label->setText(u"<font color=\\"red\\">!</font>"_s);\n',
         "a colour in rich text"),
        ("a colour in rich text without quotes", "app/widgets/tile.cpp", 'label->setText(u"<FONT COLOR=gray>!</FONT>"_s);\n',
         "a colour in rich text"),
        ("a QColor with its numbers on the next line", "app/widgets/tile.cpp",
         "const QColor kShade(\n    0, 0, 0, 97);\n", "app/widgets/tile.cpp:18:"),
        ("a hex colour split over two literals", "app/widgets/tile.cpp",
         'auto s = QStringLiteral("QLabel { color: #9E"\n                         "9E9E; }");\n', "a hex colour"),
        ("a font size in the second of two literals", "app/widgets/tile.cpp",
         'auto s = QStringLiteral("QLabel { color: @textHint;"\n                         " font-size: 13px; }");\n',
         "app/widgets/tile.cpp:19:"),
        ("a colour set from numbers", "app/widgets/tile.cpp", "QColor c;\nc.setRgb(158, 158, 158);\n",
         "a colour changed by hand"),
        ("a theme colour made translucent", "app/widgets/tile.cpp",
         "QColor c = RoziziTheme::color(ThemeColor::textHint);\nc.setAlphaF(0.5);\n", "app/widgets/tile.cpp:19:"),
        ("a theme colour made lighter", "app/widgets/tile.cpp",
         "auto c = RoziziTheme::color(ThemeColor::line).lighter(120);\n", "a colour changed by hand"),
        ("a theme colour made darker", "app/widgets/tile.cpp", "auto c = m_colour->darker();\n",
         "a colour changed by hand"),
        ("a colour in a #define", "app/widgets/tile.cpp", "#define TILE_GREY 0xFF9E9E9E\n", "app/widgets/tile.cpp:18:"),
        ("a style sheet in a #define", "app/widgets/tile.cpp",
         '#define TILE_SHEET \\\n    "QLabel { color: #9e9e9e; }"\n', "a hex colour"),
        ("a pixel size from a #define", "app/widgets/tile.cpp",
         "#define TILE_TITLE_SIZE 20\nvoid Tile::title() { font.setPixelSize(TILE_TITLE_SIZE); }\n",
         "app/widgets/tile.cpp:18: #define TILE_TITLE_SIZE 20  <- a font size (the pixel size at app/widgets/tile.cpp:19)"),
        ("an rgba() colour filled in", "app/widgets/tile.cpp",
         'auto s = u"background: rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(97);\n',
         "a colour from numbers"),
        ("a pixel size from a shared header", "app/widgets/tile.cpp",
         '#include "app/widgets/tile_sizes.h"\nvoid Tile::badge() { font.setPixelSize(kBadgeSize); }\n',
         "app/widgets/tile_sizes.h:1: constexpr int kBadgeSize = 20;  <- a font size (the pixel size at app/widgets/tile.cpp:19)"),
        ("a QFont's size in its constructor", "app/widgets/tile.cpp", 'QFont title(u"Noto Sans CJK KR"_s, 12);\n',
         "app/widgets/tile.cpp:18:"),
        ("a QFont made on the spot with a size", "app/widgets/tile.cpp",
         'painter.setFont(QFont(QStringLiteral("Noto, Sans"), 12, QFont::Bold));\n', "a font size"),
        ("a colour in the toolkit", "toolkit/modal_route.cpp", "const QColor kBarrier(0, 0, 0, 138);\n",
         "toolkit/modal_route.cpp:8: const QColor kBarrier(0, 0, 0, 138);  <- a colour from numbers; name it in the toolkit's palette"),
        ("a faded colour in the toolkit", "toolkit/modal_route.cpp", "color.setAlphaF(m_strength);\n",
         "toolkit/modal_route.cpp:8:"),
        ("a colour in the account package", "account/src/presentation/view/page.cpp",
         'auto s = QStringLiteral("color: #E53935;");\n',
         "account/src/presentation/view/page.cpp:7: auto s = QStringLiteral(\"color: #E53935;\");  <- a hex colour; "
         "name it in the account package's palette"),
        ("a font size in the account package", "account/src/presentation/view/page.cpp",
         'auto s = QStringLiteral("<span style=\\"font-size:18px;\\">");\n', "account/src/presentation/view/page.cpp:7:"),
        ("a CSS colour name in the account package", "account/src/presentation/view/page.cpp",
         'auto s = QStringLiteral("QPushButton { background: white; color: darkgrey; }");\n', "a colour by name"),
        ("a colour built from another's parts", "app/widgets/tile.cpp",
         "auto c = QColor(base.red(), base.green(), base.blue(), 80);\n",
         "app/widgets/tile.cpp:18: auto c = QColor(base.red(), base.green(), base.blue(), 80);  <- a colour built from "
         "another's parts"),
        ("a colour made of the player's colour through a pointer", "app/widgets/tile.cpp",
         "painter.setPen(QColor::fromRgbF(m_player->color().redF(), 0.5, 0.5));\n", "a colour built from another's parts"),
        ("a QRgb of another's channels", "app/widgets/tile.cpp",
         "image.fill(qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 80));\n", "a colour built from another's parts"),
        ("a QRgb constant of six hex digits", "app/widgets/tile.cpp", "constexpr QRgb kLine = 0xE0E0E0;\n",
         "app/widgets/tile.cpp:18:"),
        ("a QRgb constant in decimal", "app/widgets/tile.h", "static const QRgb kGrey{4288585374u};\n",
         "a colour from numbers"),
        ("a number scaled into a pixel size", "app/widgets/tile.cpp", "font.setPixelSize(qRound(13 * scale));\n",
         "app/widgets/tile.cpp:18: font.setPixelSize(qRound(13 * scale));  <- a font size"),
        ("a number scaled into a QFont's size", "app/widgets/tile.cpp",
         "QFont title(family, qRound(scale * 14));\n", "app/widgets/tile.cpp:18:"),
        ("a number scaled into a style sheet's size", "app/widgets/tile.cpp",
         "auto s = RoziziTheme::fontSizeCss(16 * m_scale);\n", "a font size"),
        ("a size made larger than the font's", "app/widgets/tile.cpp", "font.setPixelSize(font.pixelSize() + 2);\n",
         "app/widgets/tile.cpp:18: font.setPixelSize(font.pixelSize() + 2);  <- a font size made relative to another"),
        ("a style sheet's size one below a parameter", "app/widgets/tile.cpp",
         "auto s = RoziziTheme::fontSizeCss(size-1);\n", "app/widgets/tile.cpp:18:"),
        ("a QFont's size a number above another's", "account/src/presentation/view/page.cpp",
         "QFont title(family, 2 + base.pixelSize());\n",
         "account/src/presentation/view/page.cpp:7: QFont title(family, 2 + base.pixelSize());  <- a font size made "
         "relative to another by a number; take the size itself from the account package's palette"),
    ]

    def test_only_the_themes_may_write_colours_and_sizes(self):
        # The same literals in each package's theme pass; moved beside it, they fail.
        self.write(self.CLEAN)
        self.assertPasses(self.check(self.SCRIPT, self.root))
        for theme, beside in [("toolkit/toolkit_palette.h", "toolkit/palette_copy.h"),
                              ("account/src/presentation/view/auth_palette.h", "account/src/presentation/view/copy.h"),
                              ("app/utils/rozizi_theme.cpp", "app/utils/rozizi_copy.cpp")]:
            with self.subTest(theme):
                self.write({beside: self.CLEAN[theme]})
                self.assertFailsNaming(self.check(self.SCRIPT, self.root), f"{beside}:1:")
                os.remove(os.path.join(self.root, beside))


class ClangCheck(PlantedFaults, TreeCase):
    """clang reads the product's translation units as the build lists them and fails on a
    virtual hidden by a class, with the base in a system header as Qt's are."""
    SCRIPT = "check-clang"
    WIDGET = """\
        #pragma once
        class QEvent;
        class QPaintEvent;
        class QWidget
        {
        public:
            virtual ~QWidget() = default;
        protected:
            virtual bool event(QEvent *event);
            virtual void paintEvent(QPaintEvent *event);
        };
        """
    CLEAN = {
        "system/qwidget.h": WIDGET,
        "app/widgets/tile.h": """\
            #pragma once
            #include <qwidget.h>
            struct Model
            {
            };
            class Tile : public QWidget
            {
            public:
                const Model &eventModel() const { return m_model; }
            protected:
                bool event(QEvent *event) override;
                void paintEvent(QPaintEvent *event) override;
            private:
                Model m_model;
            };
            """,
        "app/widgets/tile.cpp": '#include "app/widgets/tile.h"\n',
        "toolkit/badge.cpp": '#include "app/widgets/tile.h"\n',
        "tests/app/test_tile.cpp": '#include "app/widgets/tile.h"\n',
        # What g++ precompiled: clang must read the header, not take this for its own.
        "build/cmake_pch.hxx": "#include <qwidget.h>\n",
        "build/cmake_pch.hxx.gch": "not a precompiled header clang can read\n",
        # A unity batch of the toolkit includes its sources by absolute path.
        "build/toolkit/Unity/unity_0_cxx.cxx": '#include "{root}/toolkit/badge.cpp"\n',
    }
    # The translation units the build lists.
    UNITS = ["app/widgets/tile.cpp", "build/toolkit/Unity/unity_0_cxx.cxx", "tests/app/test_tile.cpp"]
    HIDING_CLASS = "class Hiding : public QWidget\n{{\npublic:\n    {member}\n}};\n"
    FAULTS = [
        ("an accessor that hides QWidget::event", "app/widgets/tile.h",
         HIDING_CLASS.format(member="const Model &event() const;"), "'Hiding::event' hides overloaded virtual function"),
        ("a const paintEvent that never paints", "app/widgets/tile.h",
         HIDING_CLASS.format(member="void paintEvent(QPaintEvent *event) const;"), "'Hiding::paintEvent' hides"),
        ("a hidden virtual in a source of a unity batch", "toolkit/badge.cpp",
         HIDING_CLASS.format(member="int event() const;"), "toolkit/badge.cpp:5:"),
    ]

    def write(self, files):
        super().write({path: text.replace("{root}", self.root) for path, text in files.items()})
        self.write_listing()

    def write_listing(self):
        # The build's commands, as g++ is given them: warnings of its own that clang lacks,
        # the precompiled header forced in, an output and dependency files.
        def entry(source, directory="build"):
            return {"directory": os.path.join(self.root, directory), "file": source,
                    "command": f"/usr/bin/ccache /usr/bin/c++ -DDOD_TILE=1 -D DOD_ROUTE=1 -isystem {self.root}/system -I{self.root} "
                               f"-Wall -Wextra -Wduplicated-branches -Werror -std=gnu++20 -Winvalid-pch "
                               f"-include {self.root}/build/cmake_pch.hxx -MD -MT x.o -MF x.o.d -o x.o -c {source}"}
        listing = [entry(os.path.join(self.root, unit)) for unit in self.UNITS]
        with open(os.path.join(self.root, "build", "compile_commands.json"), "w", encoding="utf-8") as out:
            json.dump(listing, out)

    def check(self, script, *arguments, cwd=None):
        return super().check(script, *arguments, os.path.join(self.root, "build"), "-j", "2", cwd=cwd)

    def test_tests_are_not_read(self):
        self.write(self.CLEAN)
        self.write({"tests/app/test_tile.cpp": self.CLEAN["tests/app/test_tile.cpp"] + self.HIDING_CLASS.format(
            member="int event() const;")})
        self.assertPasses(self.check(self.SCRIPT, self.root))


def in_routes(faults, routes, messages):
    """The faults planted in a widget's file whose message is one of a view rule's, each planted
    in the route's file instead: (what, route's file, text, message)."""
    return [(f"{name}, in a route", routes[path], text, expected) for name, path, text, expected in faults
            if path in routes and any(message in expected for message in messages)]


class ClangStructure(ClangCheck):
    """The rules read in clang's syntax tree: a view reaches the servers only through the
    instances it is given, colours and font sizes come from the themes, and no task is
    dropped where the compiler cannot see it. Each fault is planted in a form a developer
    would write; the clean tree holds the forms that keep the rules."""
    QT = {
        "system/qcoro.h": """\
            #pragma once
            namespace QCoro {
            template<typename T = void>
            class Task
            {
            };
            } // namespace QCoro
            """,
        "system/qcolor.h": """\
            #pragma once
            using QRgb = unsigned int;
            namespace Qt {
            enum GlobalColor { color0, color1, black, white, darkGray, gray, lightGray, red, transparent };
            } // namespace Qt
            class QColor
            {
            public:
                enum Spec { Invalid, Rgb };
                QColor() = default;
                QColor(Qt::GlobalColor color);
                QColor(int r, int g, int b, int a = 255);
                QColor(QRgb rgb);
                constexpr QColor(Spec spec, unsigned short a, unsigned short r, unsigned short g, unsigned short b)
                    : m_spec(spec), m_parts{a, r, g, b} {}
                static QColor fromRgb(int r, int g, int b, int a = 255);
                static QColor fromRgba(QRgb rgba);
                int red() const;
                int green() const;
                int blue() const;
            private:
                Spec m_spec = Invalid;
                unsigned short m_parts[4] = {};
            };
            namespace QColorConstants {
            constexpr QColor Black{QColor::Rgb, 0xffff, 0, 0, 0};
            constexpr QColor Gray{QColor::Rgb, 0xffff, 0xa0a0, 0xa0a0, 0xa4a4};
            namespace Svg {
            constexpr QColor gray{QColor::Rgb, 0xffff, 0x8080, 0x8080, 0x8080};
            } // namespace Svg
            } // namespace QColorConstants
            """,
        "system/qobject.h": """\
            #pragma once
            class QObject
            {
            public:
                virtual ~QObject();
            private:
                void *d_ptr = nullptr;
            };
            """,
        "system/qfont.h": """\
            #pragma once
            class QString
            {
            public:
                QString(const char *text);
            };
            class QFont
            {
            public:
                enum Weight { Normal = 400, Bold = 700 };
                QFont() = default;
                QFont(const QString &family, int pointSize = -1, int weight = -1, bool italic = false);
                void setPixelSize(int pixelSize);
                int pixelSize() const;
            };
            inline int qRound(double d) { return int(d + 0.5); }
            """,
    }
    CLEAN = dict(QT, **{
        "build/cmake_pch.hxx": "#include <qcoro.h>\n",
        "app/utils/rozizi_theme.h": """\
            #pragma once
            #include <qcolor.h>
            #include <qfont.h>
            // The theme writes its colours and sizes.
            namespace RoziziTheme {
            constexpr QRgb kTextHint = 0xFF9E9E9E;
            constexpr int kCaption = 12;
            inline QColor hint() { return QColor(0x9E, 0x9E, 0x9E); }
            inline QString fontSizeCss(int pixels) { return QString("font-size"); }
            } // namespace RoziziTheme
            """,
        "platform/platform_services.h": """\
            #pragma once
            namespace platform {
            class Preferences
            {
            };
            class PreferencesFile
            {
            public:
                void flush();
            protected:
                static Preferences &store();
            };
            } // namespace platform
            """,
        # The register of settings, the one class that reaches the store.
        "app/managers/setting_register.cpp": """\
            #include "platform/platform_services.h"
            struct Store : platform::PreferencesFile
            {
                using PreferencesFile::store;
            };
            """,
        "app/managers/manager_cs.h": """\
            #pragma once
            #include "platform/platform_services.h"
            #include <qcoro.h>
            class CsManager
            {
            public:
                static int count();
                static QCoro::Task<int> top();
                QCoro::Task<int> getFaqList();
            };
            // Only static tasks: an instance holds nothing and reaches nothing.
            class AlarmManager
            {
            public:
                static QCoro::Task<int> stopperFetch();
            };
            """,
        "app/controllers/podcast_lists.h": """\
            #pragma once
            #include <qcoro.h>
            class PodcastLists
            {
            public:
                static QCoro::Task<int> programs(int page);
                static int title(int id);
                QCoro::Task<void> reload();
            private:
                int m_page = 0;
            };
            """,
        # A controller that keeps no state: it only forwards to the server.
        "app/controllers/program_opener.h": """\
            #pragma once
            #include <qcoro.h>
            #include <qobject.h>
            class ProgramOpener : public QObject
            {
            public:
                QCoro::Task<bool> open(int id);
            };
            """,
        "app/services/podcast_service.h": """\
            #pragma once
            #include <qcoro.h>
            namespace podcast_service {
            QCoro::Task<int> top();
            } // namespace podcast_service
            """,
        "app/widgets/tile.h": """\
            #pragma once
            #include "app/controllers/podcast_lists.h"
            #include "app/controllers/program_opener.h"
            #include "app/managers/manager_cs.h"
            #include "app/services/podcast_service.h"
            #include "app/utils/rozizi_theme.h"
            #include <algorithm>
            #include <functional>
            #include <memory>
            #include <optional>
            #include <vector>
            class Context
            {
            public:
                template<typename T>
                T &get();
            };
            class Tile
            {
            public:
                explicit Tile(Context &context);
                QCoro::Task<int> ask();
                void draw(double scale, int height, bool compact);
            private:
                Context &m_context;
                CsManager *m_cs = nullptr;
                std::weak_ptr<CsManager> m_shared;
                std::unique_ptr<PodcastLists> m_lists;
                ProgramOpener *m_opener = nullptr;
                AlarmManager m_alarms;
                std::function<QCoro::Task<int>()> m_load;
            };
            """,
        "app/widgets/tile.cpp": """\
            #include "app/widgets/tile.h"
            Tile::Tile(Context &context)
                : m_context(context)
                , m_cs(&context.get<CsManager>())
                , m_lists(std::make_unique<PodcastLists>())
                , m_load([this] { return m_cs->getFaqList(); })
            {
            }
            QCoro::Task<int> Tile::ask()
            {
                CsManager &cs = m_context.get<CsManager>();
                auto asked = cs.getFaqList();
                auto reloaded = m_lists->reload();
                const int count = CsManager::count() + PodcastLists::title(1);
                (void)count;
                return m_load();
            }
            void Tile::draw(double scale, int height, bool compact)
            {
                QColor white(Qt::white);
                QColor clear = Qt::transparent;
                QColor black = QColorConstants::Black;
                QColor hint = QColor::fromRgba(RoziziTheme::kTextHint);
                QColor halfway(white.red() / 2 + black.red() / 2, white.green(), hint.blue());
                QFont font;
                font.setPixelSize(RoziziTheme::kCaption);
                font.setPixelSize(qRound(RoziziTheme::kCaption * scale));
                font.setPixelSize(int(RoziziTheme::kCaption * 1.2));
                font.setPixelSize(std::max(1, height / 20));
                font.setPixelSize(compact ? RoziziTheme::kCaption : font.pixelSize());
                QFont title("Noto Sans", RoziziTheme::kCaption, QFont::Bold);
                QString sheet = RoziziTheme::fontSizeCss(height / 7);
                std::function<void()> plain = [] {};
                std::function<QCoro::Task<int>()> kept = [] { return QCoro::Task<int>(); };
            }
            """,
        "app/controllers/tile_controller.cpp": """\
            #include "app/controllers/podcast_lists.h"
            #include "platform/platform_services.h"
            #include <functional>
            #include <tuple>
            #include <vector>
            QCoro::Task<void> load();
            class Loader
            {
            public:
                QCoro::Task<void> reload();
            };
            struct Tick
            {
                void operator()() const;
            };
            void keep(std::vector<std::function<QCoro::Task<void>()>> &later, std::function<void()> &plain)
            {
                later.push_back([] { return load(); });
                later.emplace_back(&load);
                later.front() = std::bind(&load);
                plain = Tick{};
                plain = std::bind(&Tick::operator(), Tick{});
                std::ignore = later.size();
            }
            """,
        "toolkit/badge.cpp": """\
            #include <qcolor.h>
            void paintBadge(QColor &pen)
            {
                pen = QColor(Qt::black);
            }
            """,
        "account/src/presentation/view/auth_palette.h": """\
            #pragma once
            enum class AuthText { caption, body };
            namespace auth_palette {
            constexpr int pixelSize(AuthText name) { return name == AuthText::caption ? 12 : 14; }
            } // namespace auth_palette
            """,
        "account/src/presentation/view/auth_widgets.h": """\
            #pragma once
            #include "account/src/presentation/view/auth_palette.h"
            #include <qfont.h>
            QFont label(const char *text, int pixelSize = auth_palette::pixelSize(AuthText::body));
            """,
        "account/src/presentation/view/auth_widgets.cpp": """\
            #include "account/src/presentation/view/auth_widgets.h"
            QFont label(const char *text, int pixelSize)
            {
                QFont font(text);
                font.setPixelSize(pixelSize);
                return font;
            }
            """,
        "account/src/presentation/view/page.cpp": """\
            #include "account/src/presentation/view/auth_widgets.h"
            void buildPage(int width)
            {
                label("hello", auth_palette::pixelSize(AuthText::caption));
                label("hello");
                label("hello", width / 20);
            }
            """,
        "app/routes/route_tile.h": """\
            #pragma once
            #include "app/widgets/tile.h"
            class RouteTile
            {
            public:
                explicit RouteTile(Context &context);
            private:
                Tile m_tile;
                PodcastLists m_lists;
            };
            """,
        "app/routes/route_tile.cc": """\
            #include "app/routes/route_tile.h"
            RouteTile::RouteTile(Context &context)
                : m_tile(context)
            {
            }
            """,
        # One unity batch of the product's other libraries.
        "build/Unity/unity_0_cxx.cxx": "".join(f'#include "{{root}}/{source}"\n' for source in [
            "app/controllers/tile_controller.cpp", "toolkit/badge.cpp", "account/src/presentation/view/auth_widgets.cpp",
            "account/src/presentation/view/page.cpp", "app/managers/setting_register.cpp"]),
        # The tests may do what the product may not.
        "tests/app/test_tile.cpp": """\
            #include "app/widgets/tile.h"
            void plantedInATest(double scale)
            {
                CsManager manager;
                auto top = CsManager::top();
                QColor grey = QColorConstants::Gray;
                QFont font;
                font.setPixelSize(qRound(13 * scale));
                std::function<void()> dropped = [] { return CsManager::top(); };
                font.setPixelSize(font.pixelSize() + 2);
            }
            struct OpenedFile : platform::PreferencesFile
            {
                using PreferencesFile::store;
            };
            """,
    })
    UNITS = ["app/widgets/tile.cpp", "app/routes/route_tile.cc", "build/Unity/unity_0_cxx.cxx", "tests/app/test_tile.cpp"]
    VIEW = "app/widgets/tile.cpp"
    VIEW_HEADER = "app/widgets/tile.h"
    ROUTE = "app/routes/route_tile.cc"
    ROUTE_HEADER = "app/routes/route_tile.h"
    CONTROLLER = "app/controllers/tile_controller.cpp"
    OWN = "of its own"
    STATIC = "a static that reaches the server"
    DROPPED = "<- a task dropped unseen"
    FUNCTION = "void planted(CsManager &given, double scale, int size)\n{{\n    {0}\n}}\n"

    # (what, file, code planted in it, what the check says on one of the code's lines)
    FAULTS = [
        # A view makes a manager with tasks of its own, in any storage or wrapper.
        ("a static manager", VIEW, FUNCTION.format("static CsManager manager;"),
         "makes a CsManager of its own (manager), whose tasks reach the server"),
        ("a manager copied from a temporary", VIEW, FUNCTION.format("auto m = CsManager();"),
         f"makes a CsManager {OWN} (CsManager())"),
        ("a temporary manager asked at once", VIEW, FUNCTION.format("auto faq = CsManager{}.getFaqList();"),
         f"makes a CsManager {OWN} (auto faq = CsManager{{}}.getFaqList();)"),
        ("a manager through an alias", VIEW, "using Cs = CsManager;\n" + FUNCTION.format("Cs cs;"),
         f"makes a CsManager {OWN} (Cs cs;)"),
        ("a manager on the heap", VIEW, FUNCTION.format("auto *cs = new CsManager;"), f"makes a CsManager {OWN} (CsManager)"),
        ("a shared manager of an alias", VIEW, "using M = CsManager;\n" + FUNCTION.format("auto cs = std::make_shared<M>();"),
         f"makes a CsManager {OWN} (auto cs = std::make_shared<M>();)"),
        ("a copy of the manager it was given", VIEW, FUNCTION.format("CsManager mine = given;"),
         f"makes a CsManager {OWN} (given)"),
        ("a manager from a function that returns one", VIEW,
         "CsManager freshManager();\n" + FUNCTION.format("auto cs = freshManager();"), f"makes a CsManager {OWN} (freshManager())"),
        ("a mutable member", "app/widgets/tile.h", "struct TileCache\n{\n    mutable CsManager cs;\n};\n",
         f"makes a CsManager {OWN} (mutable CsManager cs)"),
        ("a member in an optional", "app/widgets/tile.h", "struct TileLater\n{\n    std::optional<CsManager> cs;\n};\n",
         f"makes a CsManager {OWN} (std::optional<CsManager> cs)"),
        ("a list of managers", "app/widgets/tile.h", "struct TileAll\n{\n    std::vector<CsManager> all;\n};\n",
         f"makes a CsManager {OWN} (std::vector<CsManager> all)"),
        ("a class of the view derived from a manager", "app/widgets/tile.h", "class TileCs : public CsManager\n{\n};\n",
         f"makes a CsManager {OWN} (class TileCs : public CsManager)"),
        # A view makes a controller that keeps no state and only forwards to the server.
        ("a forwarding controller of its own", VIEW, FUNCTION.format("ProgramOpener opener;"),
         f"makes a ProgramOpener {OWN} (opener), a controller that keeps no state"),
        ("a forwarding controller made on the heap", VIEW, FUNCTION.format("auto opener = std::make_unique<ProgramOpener>();"),
         f"makes a ProgramOpener {OWN} (auto opener = std::make_unique<ProgramOpener>();), a controller that keeps no state"),
        ("a forwarding controller as a member", VIEW_HEADER, "struct TileOpening\n{\n    ProgramOpener opener;\n};\n",
         f"makes a ProgramOpener {OWN} (ProgramOpener opener), a controller that keeps no state"),
        # A view names a task without an instance it holds.
        ("a static task through an alias", VIEW, "using M = CsManager;\n" + FUNCTION.format("auto top = M::top();"),
         f"calls M::top, {STATIC}"),
        ("a static task through a function pointer", VIEW,
         FUNCTION.format("auto load = &CsManager::top;\n    auto top = load();"), f"calls CsManager::top, {STATIC}"),
        ("a static task wrapped in a std::function", VIEW,
         FUNCTION.format("std::function<QCoro::Task<int>(int)> load = &PodcastLists::programs;"),
         f"calls PodcastLists::programs, {STATIC}"),
        ("a static task on the instance it was given", VIEW, FUNCTION.format("auto top = given.top();"),
         f"calls given.top, {STATIC}"),
        ("a static task in a lambda", VIEW, FUNCTION.format("auto later = [] { return PodcastLists::programs(1); };"),
         f"calls PodcastLists::programs, {STATIC}"),
        ("a static task in a macro", VIEW, "#define TILE_FAQ() CsManager::top()\n" + FUNCTION.format("auto top = TILE_FAQ();"),
         STATIC),
        ("a service's free task", VIEW, FUNCTION.format("auto top = podcast_service::top();"),
         f"calls podcast_service::top, {STATIC}"),
        ("a static task of a manager with no instance tasks", VIEW,
         FUNCTION.format("auto stopper = AlarmManager::stopperFetch();"), f"calls AlarmManager::stopperFetch, {STATIC}"),
        # Colours and font sizes of the code's own.
        ("one of Qt's colour constants", VIEW, FUNCTION.format("QColor c = QColorConstants::Gray;"),
         "QColor c = QColorConstants::Gray;  <- a colour of Qt's own (QColorConstants::Gray); name it in RoziziTheme"),
        ("an SVG colour constant", VIEW, FUNCTION.format("QColor c = QColorConstants::Svg::gray;"),
         "a colour of Qt's own (QColorConstants::Svg::gray)"),
        ("a Qt colour by its enum's name", VIEW, FUNCTION.format("QColor c = Qt::GlobalColor::darkGray;"),
         "a colour of Qt's own (Qt::GlobalColor::darkGray)"),
        ("a Qt colour through using enum", VIEW, FUNCTION.format("using enum Qt::GlobalColor;\n    QColor c(lightGray);"),
         "a colour of Qt's own (lightGray)"),
        ("a number cast to a Qt colour", VIEW, FUNCTION.format("QColor c(static_cast<Qt::GlobalColor>(5));"),
         "a colour of Qt's own (static_cast<Qt::GlobalColor>(5))"),
        ("a colour of an enum", VIEW, "enum Shade : QRgb { grey = 10395294 };\n" + FUNCTION.format("QColor c(grey);"),
         "QColor c(grey);  <- a colour of constants"),
        ("a named grey channel", VIEW, "constexpr int kGrey = 158;\n" + FUNCTION.format("QColor c(kGrey, kGrey, kGrey);"),
         "<- a colour of constants (c(kGrey, kGrey, kGrey); the number is at app/widgets/tile.cpp:"),
        ("a channel of a struct's constant", VIEW, "struct Shades\n{\n    static constexpr int grey = 158;\n};\n"
         + FUNCTION.format("auto c = QColor::fromRgb(Shades::grey, Shades::grey, Shades::grey);"),
         "static constexpr int grey = 158;); name it in RoziziTheme"),
        ("a size floored by a number", VIEW, FUNCTION.format("QFont font;\n    font.setPixelSize(std::max(11, size));"),
         "font.setPixelSize(std::max(11, size));  <- a font size of its own"),
        ("a size chosen between numbers", VIEW,
         FUNCTION.format("QFont font;\n    font.setPixelSize(size > 100 ? 12 : RoziziTheme::kCaption);"),
         "<- a font size of its own (font.setPixelSize(size > 100 ? 12 : RoziziTheme::kCaption))"),
        ("a constant scaled into a size", VIEW, "constexpr int kTitle = 20;\n"
         + FUNCTION.format("QFont font;\n    font.setPixelSize(qRound(kTitle * scale));"),
         "constexpr int kTitle = 20;); take it from RoziziTheme"),
        ("a size from a member's initial value", VIEW, "struct TileStyle\n{\n    int labelSize = 12;\n};\n"
         + FUNCTION.format("QFont font;\n    font.setPixelSize(TileStyle().labelSize);"), "int labelSize = 12;); take it"),
        ("a QFont's size from an enum", VIEW, "enum { kTitleSize = 18 };\n" + FUNCTION.format('QFont title("Noto", kTitleSize);'),
         "<- a font size of its own (title("),
        ("a size from a #define", VIEW, "#define TILE_TITLE_SIZE 20\n"
         + FUNCTION.format("QFont font;\n    font.setPixelSize(TILE_TITLE_SIZE);"), "setPixelSize(TILE_TITLE_SIZE);  <- a font size"),
        ("a style sheet's size scaled by a whole number", VIEW,
         FUNCTION.format("QString sheet = RoziziTheme::fontSizeCss(qRound(scale * 14));"),
         "fontSizeCss(qRound(scale * 14));  <- a font size"),
        # A size made relative to another by a number.
        ("a size made larger than the font's", VIEW, FUNCTION.format("QFont font;\n    font.setPixelSize(font.pixelSize() + 2);"),
         "font.setPixelSize(font.pixelSize() + 2);  <- a font size made relative to another by a number"),
        ("a size one below a parameter", VIEW, FUNCTION.format("QFont font;\n    font.setPixelSize(size - 1);"),
         "<- a font size made relative to another by a number (font.setPixelSize(size - 1))"),
        ("a smaller size in one branch", VIEW,
         FUNCTION.format("QFont font;\n    font.setPixelSize(size > 100 ? font.pixelSize() - 1 : RoziziTheme::kCaption);"),
         "<- a font size made relative to another by a number"),
        ("a theme's size a named step larger", VIEW, "constexpr int kStep = 2;\n"
         + FUNCTION.format("QString sheet = RoziziTheme::fontSizeCss(RoziziTheme::kCaption + kStep);"),
         "made relative to another by a number (RoziziTheme::fontSizeCss(RoziziTheme::kCaption + kStep); the number is at "),
        ("a QFont's size below a parameter", VIEW, FUNCTION.format('QFont title("Noto", size - 1);'),
         "<- a font size made relative to another by a number (title("),
        ("a size above the palette's handed to a function that sets one", "account/src/presentation/view/page.cpp",
         'void buildLarger()\n{\n    label("hello", auth_palette::pixelSize(AuthText::caption) + 2);\n}\n',
         "<- a font size made relative to another by a number (label("),
        ("a number handed to a function that sets a size", "account/src/presentation/view/page.cpp",
         'void buildOther()\n{\n    label("hello", 15);\n}\n',
         'label("hello", 15);  <- a font size of its own (label("hello", 15)); take it from the account package\'s palette '
         "(account/src/presentation/view/auth_palette.h): label hands its pixelSize on to a font size"),
        ("a number as the default of a size parameter", "account/src/presentation/view/auth_widgets.h",
         "QFont caption(const char *text, int size = 13);\ninline QFont caption(const char *text, int size)\n"
         "{\n    QFont font(text);\n    font.setPixelSize(size);\n    return font;\n}\n",
         "QFont caption(const char *text, int size = 13);  <- a font size of its own (int size = 13: caption hands its size"),
        ("one of Qt's colours in the toolkit", "toolkit/badge.cpp", "void paintAlarm(QColor &pen)\n{\n    pen = Qt::red;\n}\n",
         "pen = Qt::red;  <- a colour of Qt's own (Qt::red); name it in the toolkit's palette"),
        # Tasks dropped where the compiler cannot see them.
        ("a coroutine lambda kept as a std::function<void()>", CONTROLLER,
         "std::function<void()> later = [] { return load(); };\n", f"std::function<void()> later = [] {{ return load(); }};  {DROPPED}"),
        ("a coroutine pushed into a list of plain callbacks", CONTROLLER,
         "void queue(std::vector<std::function<void()>> &later)\n{\n    later.push_back([] { return load(); });\n}\n",
         f"later.push_back([] {{ return load(); }});  {DROPPED}"),
        ("a coroutine emplaced into a list of plain callbacks", CONTROLLER,
         "void queue(std::vector<std::function<void()>> &later)\n{\n    later.emplace_back(&load);\n}\n",
         f"later.emplace_back(&load);  {DROPPED}"),
        ("a member coroutine as a plain callback", CONTROLLER, "std::function<void(Loader &)> later = &Loader::reload;\n",
         f"&Loader::reload;  {DROPPED}"),
        ("a kept task's function made a plain one", CONTROLLER,
         "std::function<QCoro::Task<void>()> kept = &load;\nstd::function<void()> lost = kept;\n",
         f"std::function<void()> lost = kept;  {DROPPED}"),
        ("a task cast to void", CONTROLLER, "void drop()\n{\n    auto pending = load();\n    (void)pending;\n}\n",
         f"(void)pending;  {DROPPED}"),
        ("a coroutine assigned to a stored plain callback", CONTROLLER,
         "std::function<void()> later;\nvoid store()\n{\n    later = load;\n}\n", f"later = load;  {DROPPED}"),
        ("a coroutine lambda assigned to a plain callback", CONTROLLER,
         "void store(std::function<void()> &later)\n{\n    later = [] { return load(); };\n}\n",
         f"later = [] {{ return load(); }};  {DROPPED}"),
        ("a member coroutine bound into a plain callback", CONTROLLER,
         "std::function<void()> bound(Loader &loader)\n{\n    return std::bind(&Loader::reload, &loader);\n}\n",
         f"return std::bind(&Loader::reload, &loader);  {DROPPED}"),
        ("a generic coroutine lambda assigned to a plain callback", CONTROLLER,
         "void store(std::function<void()> &later)\n{\n    later = [](auto...) { return load(); };\n}\n",
         f"later = [](auto...) {{ return load(); }};  {DROPPED}"),
        ("a member coroutine bound at the front into a plain callback", CONTROLLER,
         "void store(std::function<void()> &later, Loader &loader)\n{\n    later = std::bind_front(&Loader::reload, &loader);\n}\n",
         f"later = std::bind_front(&Loader::reload, &loader);  {DROPPED}"),
        ("a bound coroutine kept, then assigned", CONTROLLER,
         "void store(std::function<void()> &later)\n{\n    auto bound = std::bind(&load);\n    later = bound;\n}\n",
         f"later = bound;  {DROPPED}"),
        ("a functor whose call returns a task", CONTROLLER,
         "struct Reloading\n{\n    QCoro::Task<void> operator()() const;\n};\nstd::function<void()> later = Reloading{};\n",
         f"std::function<void()> later = Reloading{{}};  {DROPPED}"),
        ("a task assigned to std::ignore", CONTROLLER, "void drop()\n{\n    std::ignore = load();\n}\n",
         f"std::ignore = load();  {DROPPED}"),
        # The preferences' store is reached through the register of settings alone.
        ("a class that opens the preferences' store", CONTROLLER,
         "struct OpenedFile : platform::PreferencesFile\n{\n    using PreferencesFile::store;\n};\n",
         "struct OpenedFile : platform::PreferencesFile  <- derives from platform::PreferencesFile to reach the preferences' store"),
        ("a manager beside the register that opens the store", "app/managers/manager_cs.h",
         "class SettingsCopy : public platform::PreferencesFile\n{\n};\n", "<- derives from platform::PreferencesFile"),
    ]
    # Routes are views as widgets are: each fault of a view rule is planted in a route too.
    FAULTS += in_routes(FAULTS, {VIEW: ROUTE, VIEW_HEADER: ROUTE_HEADER}, (OWN, STATIC))
    # A fault that only the build's defines (-DDOD_TILE=1 -D DOD_ROUTE=1) show.
    FAULTS.append(("a manager under the build's defines", ROUTE,
                   FUNCTION.format("#if DOD_TILE && DOD_ROUTE\n    CsManager defined;\n#endif"),
                   f"makes a CsManager {OWN} (defined)"))

    def test_each_planted_fault_fails(self):
        # Every fault at once, each in a namespace of its own, as one read of the tree takes
        # seconds: each must be named on a line of its own code.
        files = dict(self.CLEAN)
        lines = {}
        for index, (name, path, text, expected) in enumerate(self.FAULTS):
            first = files.get(path, "").count("\n") + 2
            files[path] = files.get(path, "") + f"namespace planted{index} {{\n{text}}}\n"
            lines[name] = range(first, first + text.count("\n"))
        self.write(files)
        result = self.check(self.SCRIPT, self.root)
        self.assertNotEqual(result.returncode, 0, result.stdout + result.stderr)
        said = result.stdout.splitlines()
        for name, path, text, expected in self.FAULTS:
            with self.subTest(name):
                self.assertTrue(any(expected in line and any(line.startswith(f"{path}:{number}:") for number in lines[name])
                                    for line in said), f"{path}: {expected}\n" + result.stdout + result.stderr)
        # The faults are all there is: each line the check names is a planted one's.
        planted = {(path, number) for name, path, _, _ in self.FAULTS for number in lines[name]}
        for line in said:
            with self.subTest(line):
                path, number = line.split(":")[:2]
                self.assertIn((path, int(number)), planted)


class FormatCheck(TreeCase):
    FORMATTED = "int main()\n{\n    return 0;\n}\n"
    UNFORMATTED = "int  f( ) { return 1 ; }\n"

    def setUp(self):
        super().setUp()
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(SOURCE_DIR, "scripts", "format"), os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(SOURCE_DIR, ".clang-format"), self.root)
        self.git("init", "-q")
        self.commit("the style", "scripts/format", ".clang-format")

    def git(self, *arguments):
        result = run(["git", "-c", "user.name=t", "-c", "user.email=t@example.invalid", *arguments], self.root)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.strip()

    def commit(self, message, *paths):
        self.git("add", *paths)
        self.git("commit", "-q", "-m", message)
        return self.git("rev-parse", "HEAD")

    def format(self, *arguments):
        return run([os.path.join(self.root, "scripts", "format"), *arguments], self.root)

    def test_an_unformatted_file_under_a_later_commit_fails_the_whole_tree_check(self):
        self.write({"app/good.cpp": self.FORMATTED})
        base = self.commit("good", "app/good.cpp")
        self.write({"app/bad.cpp": self.UNFORMATTED})
        self.commit("bad", "app/bad.cpp")
        self.write({"app/later.cpp": self.FORMATTED})
        self.commit("later", "app/later.cpp")

        self.assertEqual(self.format("--check-last").returncode, 0)  # the last commit alone is clean
        self.assertFailsNaming(self.format("--check"), "app/bad.cpp:1")
        self.assertFailsNaming(self.format("--changed", base), "app/bad.cpp")

        self.write({"app/bad.cpp": self.FORMATTED})
        self.commit("mended", "app/bad.cpp")
        self.assertEqual(self.format("--check").returncode, 0, self.format("--check").stderr)
        self.assertEqual(self.format("--changed", base).returncode, 0)

    def test_every_form_of_a_cpp_file_is_read(self):
        forms = ["cpp", "cc", "cxx", "c", "h", "hpp", "hh", "hxx", "ipp", "inl"]
        base = self.git("rev-parse", "HEAD")
        self.write({f"app/bad.{form}": self.UNFORMATTED for form in forms})
        self.commit("one of each", *(f"app/bad.{form}" for form in forms))
        checked, changed = self.format("--check"), self.format("--changed", base)
        for form in forms:
            with self.subTest(form):
                self.assertFailsNaming(checked, f"app/bad.{form}:1")
                self.assertFailsNaming(changed, f"app/bad.{form}")

    def test_the_last_commit_fails_on_a_line_it_left_unformatted(self):
        self.write({"app/good.cpp": self.FORMATTED})
        self.commit("good", "app/good.cpp")
        self.write({"app/good.cpp": self.FORMATTED + self.UNFORMATTED})
        self.commit("an unformatted line", "app/good.cpp")
        self.assertFailsNaming(self.format("--check-last"), "app/good.cpp")

        self.write({"app/good.cpp": self.FORMATTED})
        self.commit("mended", "app/good.cpp")
        self.assertEqual(self.format("--check-last").returncode, 0)

    def test_wrapped_lists_stay_as_written(self):
        # Line breaks are the author's: a wrapped call and a wrapped list of numbers stay.
        self.write({"app/lists.cpp": """\
            void f()
            {
                call(first, second,
                     third);
                const int values[] = {1, 2, 3,
                                      4, 5};
            }
            """})
        self.commit("lists", "app/lists.cpp")
        result = self.format("--check")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_includes_are_grouped_and_sorted(self):
        self.write({"app/tile.h": "#pragma once\n", "app/tile.cpp": """\
            #include "app/tile.h"

            #include "toolkit/b.h"
            #include "app/a.h"
            #include <QWidget>
            #include <vector>
            """})
        self.commit("tile", "app/tile.h", "app/tile.cpp")
        self.assertFailsNaming(self.format("--check"), "app/tile.cpp")

        self.write({"app/tile.cpp": """\
            #include "app/tile.h"

            #include "app/a.h"
            #include "toolkit/b.h"

            #include <QWidget>

            #include <vector>
            """})
        self.commit("sorted", "app/tile.cpp")
        result = self.format("--check")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_base_that_is_not_a_commit_is_refused(self):
        for base in ["--output=/tmp/x", "no-such-commit"]:
            with self.subTest(base):
                result = self.format("--changed", base)
                self.assertEqual(result.returncode, 2, result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
