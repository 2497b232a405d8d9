#include "tests/support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tests {

namespace {

// What a window manager's title bar takes beside the title: the icon, the
// minimise, maximise and close buttons and the margins.
constexpr int kTitleBarButtons = 110;

QString textOf(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->displayText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

QString describe(const QWidget *w)
{
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += u' ' + w->objectName();
    const QString text = textOf(w).simplified();
    if (!text.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(text.left(40));
    return s;
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QMenuBar *>(w) ||
           (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

struct Found
{
    QList<QWidget *> controls;
    QList<QWidget *> frames; // group boxes
    QList<QWidget *> bars;   // tool bars and menu bars, which hide what does not fit
    QList<QChartView *> charts;
    QList<QScrollArea *> scrolled; // pages that scroll as a whole
};

// The visible controls under a widget: a control's own insides (a combo's
// edit, a spin box's arrows) are its own business; of a scrolling area only
// what it scrolls, of a tab widget the page shown.
void collect(QWidget *parent, Found &found)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (auto *chart = qobject_cast<QChartView *>(w))
            found.charts << chart;
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            found.scrolled << area;
            if (area->widget())
                collect(area->widget(), found);
            continue;
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            if (tabs->tabBar()->isVisible())
                found.controls << tabs->tabBar();
            if (tabs->currentWidget())
                collect(tabs->currentWidget(), found);
            continue;
        }
        if (qobject_cast<QToolBar *>(w) || qobject_cast<QMenuBar *>(w))
            found.bars << w;
        if (isControl(w)) {
            if (!w->objectName().startsWith(u"qt_"))
                found.controls << w;
            continue;
        }
        if (qobject_cast<QGroupBox *>(w))
            found.frames << w;
        collect(w, found);
    }
}

// The room an edit needs for what it shows or may be typed into its mask.
int editNeed(const QLineEdit *e)
{
    const QFontMetrics fm = e->fontMetrics();
    QStringList texts{e->displayText(), e->placeholderText(),
                      e->property("digitMask").toString()};
    if (!e->inputMask().isEmpty())
        texts << QString(e->displayText().size(), u'0');
    int text = 0;
    for (const QString &t : std::as_const(texts))
        text = std::max(text, fm.horizontalAdvance(t));
    int sides = 0;
    for (const QToolButton *b : e->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (b->isVisible())
            sides += b->width();
    }
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e)
                                    : 0;
    const QMargins m = e->textMargins();
    return text + 2 * frame + 4 + m.left() + m.right() + sides + 1;
}

// A push button's text and picture with the usual margins; the style's wish
// that every button be at least 80 wide is no fault of a "..." button.
int buttonNeed(const QPushButton *b)
{
    QString text = b->text();
    text.remove(u'&');
    int w = b->fontMetrics().horizontalAdvance(text);
    if (!b->icon().isNull())
        w += b->iconSize().width() + 4;
    const QStyle *style = b->style();
    return w + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
}

// A drop-down list shows whichever of its items is chosen: it has room for
// the widest of them (a lookup of descriptions, the CFOP's), not only for the
// one it shows when the window opens.
int comboNeed(const QComboBox *c)
{
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    option.frame = c->hasFrame();
    int widest = c->fontMetrics().horizontalAdvance(c->currentText());
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    const QSize content(widest, c->fontMetrics().height());
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, c).width();
}

// A list, memo or grid shows at least two lines of its text (a grid, its
// heading and one row), and a scroll bar it shows has room for both arrows and
// its slider. A list sized to hold all it has needs no more.
QSize scrollAreaNeed(const QAbstractScrollArea *area)
{
    const int frame = 2 * area->frameWidth();
    const QScrollBar *vbar = area->verticalScrollBar();
    const QScrollBar *hbar = area->horizontalScrollBar();
    const bool vshown = vbar->isVisible();
    const bool hshown = hbar->isVisible();
    int height = 2 * area->fontMetrics().lineSpacing();
    if (auto *table = qobject_cast<const QTableView *>(area)) {
        height = table->verticalHeader()->defaultSectionSize();
        if (table->horizontalHeader()->isVisible())
            height += table->horizontalHeader()->height();
    }
    if (hshown)
        height += hbar->height();
    if (vshown)
        height = std::max(height, vbar->minimumSizeHint().height());
    int width = 4 * area->fontMetrics().averageCharWidth();
    if (vshown)
        width += vbar->width();
    if (hshown)
        width = std::max(width, hbar->minimumSizeHint().width());
    return {width + frame, height + frame};
}

// A caption a person reads as broken off ("Digite o") or doubled ("Nome
// Fantasia::"): its last word an article, alone or joined to "de", or its
// colon twice.
void checkCaption(QWidget *w, const QString &name, QStringList &problems)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w); label && label->textFormat() != Qt::RichText)
        text = label->text();
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        text = group->title();
    text = text.simplified();
    if (text.isEmpty())
        return;
    static const QStringList dangling{u"o"_s, u"a"_s, u"os"_s, u"as"_s, u"um"_s, u"uma"_s,
                                      u"de"_s, u"do"_s, u"da"_s, u"dos"_s, u"das"_s};
    const QString last = text.section(u' ', -1).toLower();
    if (text.contains(u' ') && dangling.contains(last))
        problems << QStringLiteral("%1: legenda partida").arg(name);
    if (text.contains(u"::"))
        problems << QStringLiteral("%1: dois pontos repetidos").arg(name);
}

void checkSize(QWidget *w, const QString &name, QStringList &problems)
{
    const QSize size = w->size();
    auto tooSmall = [&](const QString &what, const QSize &need) {
        problems << QStringLiteral("%1: %2 (%3, precisa de %4)")
                        .arg(name, what, sizeText(size), sizeText(need));
    };
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // A caption shown beside a field the window hides names nothing.
        if (label->buddy() && !label->buddy()->isVisibleTo(label->window()))
            problems << QStringLiteral("%1: legenda sem o seu campo (%2 escondido)")
                            .arg(name, describe(label->buddy()));
        if (label->text().isEmpty() || label->hasScaledContents())
            return;
        if (label->wordWrap()) {
            const int need = label->heightForWidth(size.width());
            if (size.height() < need)
                tooSmall(QStringLiteral("texto cortado"), QSize(size.width(), need));
            return;
        }
        const QSize hint = label->sizeHint();
        if (size.width() < hint.width() || size.height() < hint.height())
            tooSmall(QStringLiteral("texto cortado"), hint);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // A colour mark of a legend: no text, no typing, no focus.
        if (edit->isReadOnly() && edit->focusPolicy() == Qt::NoFocus &&
            edit->displayText().isEmpty() && edit->placeholderText().isEmpty())
            return;
        const QSize need(editNeed(edit), edit->sizeHint().height());
        if (size.width() < need.width() || size.height() < need.height())
            tooSmall(QStringLiteral("campo menor que o seu texto"), need);
        return;
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        const QSize need(buttonNeed(button), button->sizeHint().height());
        if (size.width() < need.width() || size.height() < need.height())
            tooSmall(QStringLiteral("botão cortado"), need);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const QSize need(comboNeed(combo), combo->sizeHint().height());
        if (size.width() < need.width() || size.height() < need.height())
            tooSmall(QStringLiteral("lista menor que o seu texto"), need);
        return;
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ||
        qobject_cast<QToolButton *>(w)) {
        const QSize hint = w->sizeHint();
        if (size.width() < hint.width() || size.height() < hint.height())
            tooSmall(QStringLiteral("texto cortado"), hint);
        return;
    }
    if (auto *bar = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            if (!bar->isTabVisible(i))
                continue;
            const int need = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) +
                             bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            if (tab.width() < need || !bar->rect().contains(tab))
                problems << QStringLiteral("%1: aba \"%2\" cortada").arg(name, bar->tabText(i));
        }
        return;
    }
    // A grid's heading row is as low as its text.
    if (qobject_cast<QHeaderView *>(w))
        return;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
        const QSize need = scrollAreaNeed(area);
        if (size.width() < need.width() || size.height() < need.height())
            tooSmall(QStringLiteral("menor que o mínimo"), need);
        return;
    }
    if (qobject_cast<QAbstractSpinBox *>(w)) {
        const QSize need(w->minimumSizeHint().width(), w->sizeHint().height());
        if (size.width() < need.width() || size.height() < need.height())
            tooSmall(QStringLiteral("menor que o mínimo"), need);
    }
}

// Room the frame needs for its title and for what it holds.
void checkFrame(QWidget *w, const QString &name, QStringList &problems)
{
    const QSize need = w->minimumSizeHint();
    if (w->width() < need.width() || w->height() < need.height())
        problems << QStringLiteral("%1: quadro espremido (%2, precisa de %3)")
                        .arg(name, sizeText(w->size()), sizeText(need));
}

bool scrolledContent(const QWidget *w)
{
    const QWidget *viewport = w->parentWidget();
    return viewport && qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget());
}

// Cut by the frame it sits in: every container up to the window (or up to
// the scrolling area that shows it) must hold it whole.
void checkInside(QWidget *w, QWidget *window, const QString &name, QStringList &problems)
{
    QRect r = w->geometry();
    QWidget *p = w->parentWidget();
    while (p && p != window) {
        if (scrolledContent(p))
            return;
        if (!p->rect().contains(r)) {
            problems << QStringLiteral("%1: cortado por %2").arg(name, describe(p));
            return;
        }
        r.translate(p->pos());
        p = p->parentWidget();
    }
    if (p == window && !window->rect().contains(r))
        problems << QStringLiteral("%1: fora da janela").arg(name);
}

// What of the widget can be seen, in window coordinates.
QRect shownRect(QWidget *w, QWidget *window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// A chart writes its labels itself and cuts one that has no room ("ANE…",
// "AN..."): the text drawn ends in an ellipsis that its series never had.
void checkChart(QChartView *view, QStringList &problems)
{
    if (!view->scene())
        return;
    for (const QGraphicsItem *item : view->scene()->items()) {
        if (!item->isVisible())
            continue;
        QString text;
        if (auto *rich = dynamic_cast<const QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            text = simple->text();
        if (text.endsWith(u'\u2026') || text.endsWith(QStringLiteral("...")))
            problems << QStringLiteral("%1: texto do gráfico cortado \"%2\"").arg(describe(view), text);
    }
}

// A page that scrolls sideways, in a window the screen had room to open wide
// enough to show it whole (a print preview narrower than its page).
void checkScrolledWidth(QScrollArea *area, QWidget *window, QStringList &problems)
{
    const QScrollBar *bar = area->horizontalScrollBar();
    if (!bar->isVisible() || !area->widget() || window->isMaximized())
        return;
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const int missing = area->widget()->width() - area->viewport()->width();
    if (missing > 0 && window->frameGeometry().width() + missing <= screen->availableGeometry().width())
        problems << QStringLiteral("%1: conteúdo mais largo que a janela (faltam %2 pontos, e a tela tem "
                                   "espaço)")
                        .arg(describe(area))
                        .arg(missing);
}

void checkOnce(QWidget *window, QStringList &problems)
{
    Found found;
    collect(window, found);
    for (QWidget *w : std::as_const(found.controls)) {
        const QString name = describe(w);
        checkCaption(w, name, problems);
        checkSize(w, name, problems);
        checkInside(w, window, name, problems);
    }
    for (QWidget *w : std::as_const(found.frames)) {
        const QString name = describe(w);
        checkCaption(w, name, problems);
        checkFrame(w, name, problems);
        checkInside(w, window, name, problems);
    }
    for (QWidget *bar : std::as_const(found.bars)) {
        for (QToolButton *more : bar->findChildren<QToolButton *>()) {
            if (more->isVisible() && more->objectName().endsWith(u"_ext_button"))
                problems << QStringLiteral("%1: itens que não cabem").arg(describe(bar));
        }
    }
    for (QChartView *chart : std::as_const(found.charts))
        checkChart(chart, problems);
    for (QScrollArea *area : std::as_const(found.scrolled))
        checkScrolledWidth(area, window, problems);
    const QList<QWidget *> all = found.controls + found.frames;
    QList<QRect> rects;
    for (QWidget *w : all)
        rects << shownRect(w, window);
    for (int i = 0; i < all.size(); ++i) {
        for (int j = i + 1; j < all.size(); ++j) {
            if (all[i]->isAncestorOf(all[j]) || all[j]->isAncestorOf(all[i]))
                continue;
            const QRect both = rects[i] & rects[j];
            if (both.width() > 0 && both.height() > 0)
                problems << QStringLiteral("%1 sobre %2").arg(describe(all[i]), describe(all[j]));
        }
    }
}

void settle(QWidget *window)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (window->layout())
            window->layout()->activate();
    }
}

} // namespace

void reveal(QWidget *w)
{
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(p);
        else
            stack->setCurrentWidget(p);
    }
}

QStringList layoutProblems(QWidget *window, const std::function<void(const QString &)> &look)
{
    QStringList problems;
    settle(window);
    if (QScreen *screen = window->screen()) {
        const QSize room = screen->availableGeometry().size();
        const QSize frame = window->frameGeometry().size();
        if (frame.width() > room.width() || frame.height() > room.height())
            problems << QStringLiteral("janela maior que a tela (%1 em %2)")
                            .arg(sizeText(frame), sizeText(room));
    }
    // A window shown where the window manager likes leaves the program
    // guessing where it is until the manager says so: a box it raises at once
    // goes over the place it was created at, the screen's corner.
    if (!window->isMaximized() && !window->testAttribute(Qt::WA_Moved))
        problems << QStringLiteral("janela sem lugar dado pelo programa");
    // The window manager cuts a title wider than the frame ("Inform… idade"):
    // room for the title and the frame's icon and buttons.
    if (!window->windowTitle().isEmpty() && !window->isMaximized()) {
        const int need = QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) +
                         kTitleBarButtons;
        if (window->width() < need)
            problems << QStringLiteral("título \"%1\" cortado (%2 de largura, precisa de %3)")
                            .arg(window->windowTitle())
                            .arg(window->width())
                            .arg(need);
    }
    checkOnce(window, problems);
    if (look)
        look(QString());
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        reveal(tabs);
        settle(window);
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            settle(window);
            checkOnce(window, problems);
            if (look)
                look(tabs->tabText(i));
        }
        tabs->setCurrentIndex(shown);
    }
    settle(window);
    problems.removeDuplicates();
    return problems;
}

namespace {

// The windows a window or box speaks for: its opener, the opener's opener...
bool opens(const QWidget *opener, const QWidget *window)
{
    for (const QWidget *w = window->parentWidget(); w; w = w->window()->parentWidget()) {
        if (w->window() == opener)
            return true;
    }
    return false;
}

// What stands wrong about a window shown over the one it was opened from:
// `what` names it in the report ("mensagem", "janela").
QStringList placementOverOpener(const QWidget *window, const QString &what, bool centred)
{
    QStringList problems;
    const QRect shown = window->frameGeometry();
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *screen = window->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (owner && !owner->frameGeometry().contains(shown.center()))
        problems << QStringLiteral("%1 longe da sua janela (%2,%3 %4; a janela %5,%6 %7)")
                        .arg(what)
                        .arg(shown.x())
                        .arg(shown.y())
                        .arg(sizeText(shown.size()))
                        .arg(owner->frameGeometry().x())
                        .arg(owner->frameGeometry().y())
                        .arg(sizeText(owner->frameGeometry().size()));
    else if (owner && centred && owner->isVisible()) {
        // Over the middle of its window, as far as the screen lets it.
        QRect expected(shown);
        expected.moveCenter(owner->frameGeometry().center());
        if (!room.isEmpty()) {
            expected.moveRight(std::min(expected.right(), room.right()));
            expected.moveBottom(std::min(expected.bottom(), room.bottom()));
            expected.moveLeft(std::max(expected.left(), room.left()));
            expected.moveTop(std::max(expected.top(), room.top()));
        }
        // A frame's border either way is no fault.
        const QPoint off = expected.topLeft() - shown.topLeft();
        if (std::abs(off.x()) > 3 || std::abs(off.y()) > 3)
            problems << QStringLiteral("%1 fora do meio da sua janela (%2,%3; o meio é %4,%5)")
                            .arg(what)
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(expected.x())
                            .arg(expected.y());
    }
    // Where the program does not say, the window manager puts it where it
    // likes, and some put it in the screen's corner.
    if (!window->testAttribute(Qt::WA_Moved))
        problems << QStringLiteral("%1 sem lugar dado pelo programa").arg(what);
    if (!room.isEmpty() && !room.contains(shown))
        problems << QStringLiteral("%1 fora da tela").arg(what);
    else if (!room.isEmpty() && shown.topLeft() == room.topLeft() && shown.size() != room.size())
        problems << QStringLiteral("%1 no canto da tela").arg(what);
    // A window the program shows stands between it and the window it speaks
    // for: a search still open under the question its pick raised.
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !qobject_cast<const QDialog *>(other) ||
            opens(other, window) || opens(window, other))
            continue;
        if (owner && opens(owner, other))
            problems << QStringLiteral("%1 sobre %2, que ficou aberta entre ela e a sua janela")
                            .arg(what, QString::fromLatin1(other->metaObject()->className()));
    }
    return problems;
}

} // namespace

QStringList messagePlacementProblems(const QWidget *box)
{
    return placementOverOpener(box, QStringLiteral("mensagem"), true);
}

QStringList openedWindowProblems(const QWidget *window, bool centred)
{
    return placementOverOpener(window, QStringLiteral("janela"), centred);
}

} // namespace tests
