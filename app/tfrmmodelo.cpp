#include "app/tfrmmodelo.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/helddocument.h"
#include "app/leavewriting.h"
#include "app/namedcolumns.h"
#include "app/searchpick.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/valuerefusal.h"
#include "app/windownames.h"

#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/settings.h"
#include "platform/wayout.h"
#include "platform/windowplace.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <cups/cups.h>
#include <malloc.h>
#include <sys/statvfs.h>

QString SeparatorLine = QString(95, QLatin1Char('-'));

namespace {

// The calculator the F3 key starts, the first one installed.
const char *const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                                    "mate-calc", "xcalc"};

QStyle::StandardPixmap standardPicture(int position)
{
    switch (position) {
    case 0: return QStyle::SP_FileIcon;
    case 1: return QStyle::SP_FileDialogDetailedView;
    case 2: return QStyle::SP_DialogSaveButton;
    case 3: return QStyle::SP_DialogCancelButton;
    case 4: return QStyle::SP_TrashIcon;
    case 5: return QStyle::SP_FileDialogContentsView;
    case 6: return QStyle::SP_DialogCloseButton;
    case 7: return QStyle::SP_FileDialogContentsView;
    case 8: return QStyle::SP_DialogApplyButton;
    case 9: return QStyle::SP_FileDialogInfoView;
    case 11: return QStyle::SP_ArrowLeft;
    case 14: return QStyle::SP_ArrowRight;
    case 15:
    case 36: return QStyle::SP_DialogYesButton;
    case 16: return QStyle::SP_BrowserReload;
    case 17: return QStyle::SP_FileDialogNewFolder;
    case 19: return QStyle::SP_DriveFDIcon;
    case 20: return QStyle::SP_ComputerIcon;
    case 35: return QStyle::SP_DialogResetButton;
    default: return QStyle::SP_CustomBase;
    }
}

QIcon picture(int position, int size)
{
    if (position < 0 || position >= TfrmModelo::ImageCount)
        return {};
    const QStyle::StandardPixmap sp = standardPicture(position);
    if (sp != QStyle::SP_CustomBase)
        return QIcon(QApplication::style()->standardIcon(sp).pixmap(size, size));
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return QIcon(pm);
}

// The header: as high as the design's 41 pixels, or higher when what it holds
// needs it (a minimum height of its own would win over its contents').
class HeaderPanel : public QFrame
{
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return QFrame::sizeHint().expandedTo(QSize(0, 41)); }
    QSize minimumSizeHint() const override
    {
        return QFrame::minimumSizeHint().expandedTo(QSize(0, 41));
    }
};

bool isTextEditor(QObject *o)
{
    return qobject_cast<QPlainTextEdit *>(o) || qobject_cast<QTextEdit *>(o);
}

// Text that is only a zero ("0", "0,00"): what the program puts in a field
// that holds nothing yet.
bool holdsZero(const QString &text)
{
    static const QRegularExpression zero(QStringLiteral("^0+(,0+)?$"));
    return zero.match(text.trimmed()).hasMatch();
}

// The text the person last typed into a field, kept on the field.
constexpr char kTypedText[] = "tarvelo_typedText";

// A figure the program put into the field (the quantity 1 proposed after a
// reference, the rest of a split): a figure the person did not type there.
bool holdsProgramFigure(const QLineEdit *edit)
{
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9.]*(,[0-9]+)?$"));
    const QString text = edit->text().trimmed();
    if (!figure.match(text).hasMatch())
        return false;
    const QVariant typed = edit->property(kTypedText);
    return !typed.isValid() || typed.toString() != edit->text();
}

// Keys that only change the next key (Shift for a capital, Caps Lock).
bool onlyAModifier(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// A field holding only the zero the program put there, or another figure the
// program put there, takes the clerk's first typed key in its place, as after
// Tab, however the field got the focus: by a click (where the figure is
// selected and the click puts no cursor beside it: "0AN000", "21,000" for a
// quantity of 2), by a step moving on to it, or given back after a box. The
// first key after a click or a move of the focus is what counts: a key that
// moves the cursor first keeps the figure, and the keys that follow are typed
// as they come; Shift, held for a capital, is no key of its own.
class ZeroReplaced : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason)
                return false;
            m_keyed = nullptr;
            if (event->type() == QEvent::FocusIn)
                watchTyping(qobject_cast<QLineEdit *>(watched));
            if (event->type() == QEvent::FocusIn && reason == Qt::MouseFocusReason)
                m_clicked = qobject_cast<QLineEdit *>(watched);
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!watched->isWidgetType())
                return false;
            m_keyed = nullptr;
            // The click that gave the field the focus selects the zero.
            if (watched == m_clicked && selectZero(m_clicked))
                return true;
            m_clicked = nullptr;
            return false;
        case QEvent::MouseMove:
            return m_clicked && watched == m_clicked;
        case QEvent::MouseButtonRelease:
            if (watched->isWidgetType())
                m_clicked = nullptr;
            return false;
        case QEvent::KeyPress: {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            if (!edit || edit == m_keyed || onlyAModifier(static_cast<QKeyEvent *>(event)))
                return false;
            m_keyed = edit;
            if (typesText(static_cast<QKeyEvent *>(event)))
                selectZero(edit);
            return false;
        }
        default:
            return false;
        }
    }

private:
    static bool typesText(const QKeyEvent *key)
    {
        constexpr Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        return !key->text().isEmpty() && !(key->modifiers() & commands) && key->text().at(0).isPrint();
    }
    static bool selectZero(QLineEdit *edit)
    {
        if (!edit || !edit->isEnabled() || edit->isReadOnly()
            || !(holdsZero(edit->text()) || holdsProgramFigure(edit)))
            return false;
        edit->selectAll();
        return true;
    }
    // What the person types into the field is remembered on it: a figure
    // the program puts there afterwards is the program's again.
    static void watchTyping(QLineEdit *edit)
    {
        if (!edit || edit->property("tarvelo_typingWatched").toBool())
            return;
        edit->setProperty("tarvelo_typingWatched", true);
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [edit](const QString &text) { edit->setProperty(kTypedText, text); });
    }

    QPointer<QLineEdit> m_keyed;   // took the last key, with no click or move of the focus since
    QPointer<QLineEdit> m_clicked; // took the focus by the click still held
};

} // namespace

std::function<bool()> &calculatorStarter()
{
    // The first calculator installed.
    static std::function<bool()> starter = [] {
        for (const char *name : kCalculators) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!path.isEmpty())
                return QProcess::startDetached(path, {});
        }
        return false;
    };
    return starter;
}

void startCalculator(QWidget *parent)
{
    if (!calculatorStarter() || !calculatorStarter()())
        platform::Inform(parent, QStringLiteral("Não há uma calculadora instalada neste computador."), platform::titles::Atencao);
}

// By now the window's own part is gone; its widgets and datasets go after
// it, a field losing its focus or a dataset closing as they go. None of them
// may reach the window's slots then: each would read members already freed.
// (destroyed() is still sent: Qt sends it to blocked objects too.)
TfrmModelo::~TfrmModelo()
{
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        child->blockSignals(true);
}

TfrmModelo::TfrmModelo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmModelo"));
    setWindowTitle(QStringLiteral("frmModelo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Panel1 = new HeaderPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);

    setClientSize(613, 407);
    platform::whenStandingOnScreen(this, [this] { keepInsideScreen(); });
    FormCreate();
    static const auto *zeroReplaced = [] {
        auto *filter = new ZeroReplaced(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(zeroReplaced)
}

void TfrmModelo::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

platform::GridColumn gridColumn(const QString &field, const QString &caption, int width,
                                const QString &format)
{
    platform::GridColumn column;
    column.field = field;
    column.caption = caption;
    column.width = width;
    column.format = format;
    return column;
}

platform::Query *TfrmModelo::dataset(const QString &name, const QString &sql)
{
    platform::Query *query = namedDataset(this, name.toLatin1().constData());
    if (!sql.isEmpty())
        query->setSql(sql);
    return query;
}

QPushButton *TfrmModelo::button(const char *name, const QString &caption, int picture)
{
    return namedButton(this, name, caption, picture);
}

QLabel *TfrmModelo::label(const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *TfrmModelo::lineEdit(const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit *TfrmModelo::boundEdit(const char *name, platform::Query *dataset, const QString &field,
                                 int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    new platform::EditBinder(edit, dataset, field);
    return edit;
}

QLabel *TfrmModelo::boundLabel(const char *name, platform::Query *dataset, const QString &field)
{
    QLabel *l = label(name);
    new platform::LabelBinder(l, dataset, field);
    return l;
}

QCheckBox *TfrmModelo::boundCheck(const char *name, const QString &caption,
                                  platform::Query *dataset, const QString &field)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    new platform::CheckBoxBinder(box, dataset, field);
    return box;
}

QComboBox *TfrmModelo::boundLookup(const char *name, platform::Query *dataset,
                                   const QString &field, platform::Query *list,
                                   const QString &keyField, const QString &listField)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    new platform::LookupComboBinder(combo, dataset, field, list, keyField, listField);
    return combo;
}

QPlainTextEdit *TfrmModelo::boundMemo(const char *name, platform::Query *dataset,
                                      const QString &field)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QString::fromLatin1(name));
    new platform::MemoBinder(memo, dataset, field);
    return memo;
}

// The window's check for a document lost elsewhere, run before a press: true
// when the press is spent on it (the loss told, or the check itself failed
// and said why). A way out whose check the lost link failed lets the clerk
// leave without the typing, as a way out whose write failed does: else the
// window would keep him in while the server is away.
static bool spentOnLostDocument(QWidget *window, bool wayOut)
{
    bool checked = false;
    bool left = true;
    platform::guarded([&] {
        left = helddocument::leftWhenLost(window);
        checked = true;
    });
    if (!checked && wayOut && leaving::givenUpAfterLostLink(window))
        window->close();
    return left;
}

void TfrmModelo::onClick(QAbstractButton *button, std::function<void()> handler)
{
    // A click the program makes (a key's button, "Sair" for the close box)
    // is an action of the clerk as a click of the mouse is.
    connect(button, &QAbstractButton::clicked, this, [this, button, handler = std::move(handler)] {
        const platform::ClerkAction action;
        // A code the window's own statements write that the schema finds in
        // no register is told under the field it came from.
        const platform::CaptionsWhileWriting named(&namedcolumns::captionDuringPress, static_cast<QWidget *>(this));
        // A document lost elsewhere is told first, and the press is spent on it.
        if (!spentOnLostDocument(this, platform::leavesWindow(button)))
            platform::guarded(handler);
    });
}

void TfrmModelo::setKeyButtons(std::initializer_list<std::pair<int, QAbstractButton *>> keys)
{
    m_keyButtons = QList<std::pair<int, QAbstractButton *>>(keys);
}

void TfrmModelo::openSearch(QStringView window, QLineEdit *field, std::function<void()> after)
{
    platform::OpenWindowWith(window, this, SearchTarget{field, std::move(after), {}});
}

QPushButton *TfrmModelo::HeaderButton(const char *name, const QString &caption, int picture)
{
    QPushButton *b = button(name, caption, picture);
    b->setParent(Panel1);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TfrmModelo::LayOutHeaderButtons(const QList<QPushButton *> &buttons)
{
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    for (QPushButton *button : buttons)
        header->addWidget(button);
    header->addStretch(1);
}

void TfrmModelo::FormCreate()
{
    SeparatorLine = QString(95, QLatin1Char('-'));
}

QIcon TfrmModelo::Imagens(int position)
{
    return picture(position, 32);
}

QIcon TfrmModelo::ImagensHot(int position)
{
    return picture(position, 16);
}

bool TfrmModelo::buttonPressed(QAbstractButton *button, Press how)
{
    if (how == Press::Mouse)
        return finishFieldFor(button, true);
    // The mnemonic's and Space's press acts now, as the key the caption
    // names does; Qt's own would flash the button and act a moment later
    // (Space when the key comes up), without the field finished.
    const QPointer<QAbstractButton> pressed(button);
    if (finishFieldFor(button, false) && pressed && pressed->isEnabled())
        pressed->click();
    return false;
}

bool TfrmModelo::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // Alt+F4 that no window manager took: the screen's own way out, as the
    // window manager's close is.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        leaveLater();
        return true;
    }
    // Esc over a document lost elsewhere leads out of it, whatever the
    // screen's Esc would have pressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A check that failed (the connection lost) has told so: the key
        // is spent on it, as a click is.
        if (spentOnLostDocument(this, true)) {
            event->accept();
            return true;
        }
    }
    event->ignore();
    FormKeyDown(event);
    // A screen's handler accepts a key to keep it from the control.
    if (event->isAccepted())
        return true;
    // A key written on a button ("Sair [ESC]") that no handler took.
    if (clickCaptionKey(event))
        return true;
    // The Alt mnemonic of a button still disabled, which Qt hands nobody:
    // the field's step may enable it ("&Inserir" once the cheque is found).
    if (pressDisabledMnemonic(event))
        return true;
    event->accept();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A grid's Enter picks its row, as a double click does; in a cell
        // being typed it ends the typing.
        for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
            if (qobject_cast<QAbstractItemView *>(w))
                return false;
        }
        // Enter on a focused push button presses it, as on the desktop the
        // shop used: a clerk at the keyboard adds a line with "Inserir".
        if (auto *pushed = qobject_cast<QPushButton *>(receiver)) {
            // The steps still pending run first, as for every other press.
            if (pushed->isEnabled() && finishFieldFor(pushed, false))
                pushed->click();
            return true;
        }
        FormKeyPress(event);
        // Any other button (a check box, a radio) takes no Enter: the move to
        // the next control is all.
        if (qobject_cast<QAbstractButton *>(receiver))
            return true;
    }
    return false;
}

// The key is taken, and its button pressed when it can be: a button
// disabled until the field being typed is left acts when leaving it enables
// it; otherwise a disabled button's key does nothing, and goes no further
// either.
static bool pressKeyButton(QKeyEvent *event, QAbstractButton *button)
{
    event->accept();
    const QPointer<QAbstractButton> pressed(button);
    if (finishFieldFor(button, false) && pressed && pressed->isEnabled())
        pressed->click();
    return true;
}

bool TfrmModelo::pressDisabledMnemonic(QKeyEvent *event)
{
    if (event->modifiers() != Qt::AltModifier || event->key() < Qt::Key_0 || event->key() > Qt::Key_Z)
        return false;
    const QKeySequence typed(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        if (button->window() != this || !button->isVisible() || QKeySequence::mnemonic(button->text()) != typed)
            continue;
        // Two buttons of one letter: Qt's own turn between them is not ours.
        if (button->isEnabled() || found)
            return false;
        found = button;
    }
    if (!found || !(qobject_cast<QPushButton *>(found) || qobject_cast<QToolButton *>(found)))
        return false;
    event->accept();
    finishFieldFor(found, false);
    return true;
}

static int captionKey(const QString &caption)
{
    static const QRegularExpression written(QStringLiteral("\\[(ESC|F(1[0-2]|[1-9]))\\]"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = written.match(caption);
    if (!match.hasMatch())
        return 0;
    if (match.captured(2).isEmpty())
        return Qt::Key_Escape;
    return Qt::Key_F1 + match.captured(2).toInt() - 1;
}

bool TfrmModelo::clickCaptionKey(QKeyEvent *event)
{
    const int key = event->key();
    // The base's own keys keep their use, and so does a key of a button the
    // screen named.
    if (event->modifiers() != Qt::NoModifier || key == Qt::Key_F2 || key == Qt::Key_F3 ||
        key == Qt::Key_F7 || key == Qt::Key_F9)
        return false;
    if (key != Qt::Key_Escape && (key < Qt::Key_F1 || key > Qt::Key_F12))
        return false;
    for (const auto &[named, button] : std::as_const(m_keyButtons)) {
        if (named == key && button)
            return false;
    }
    const auto buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->window() == this && button->isVisibleTo(this) && captionKey(button->text()) == key)
            return pressKeyButton(event, button);
    }
    return false;
}

void TfrmModelo::FormKeyDown(QKeyEvent *event)
{
    QStringView window;
    switch (event->key()) {
    case Qt::Key_F7: window = windows::TfrmConsultaProdutos; break;
    case Qt::Key_F2: window = windows::TfrmNomenclatura; break;
    case Qt::Key_F3: startCalculator(this); break;
    case Qt::Key_F9: window = windows::TfrmCalculaTroco; break;
    default: break;
    }
    if (!window.isEmpty())
        platform::OpenWindowModal(window, this);
    clickKeyButton(event);
}

bool TfrmModelo::clickKeyButton(QKeyEvent *event)
{
    for (const auto &[key, button] : std::as_const(m_keyButtons)) {
        if (button && key == event->key() && event->modifiers() == Qt::NoModifier)
            return pressKeyButton(event, button);
    }
    return false;
}

void TfrmModelo::FormKeyPress(QKeyEvent *event)
{
    Q_UNUSED(event)
    QWidget *focused = QApplication::focusWidget();
    if (focused && isTextEditor(focused))
        return;
    QWidget *chosen = focused ? nextTabStop(focused) : nullptr;
    focusNextChild();
    // The field's exit step runs as the focus leaves it and may open the
    // control after it ("Inserir" enabled once the counter is known), which
    // was still closed when the next control was chosen: Enter goes there,
    // unless the step sent the focus somewhere of its own.
    if (!chosen || QApplication::focusWidget() != chosen)
        return;
    QWidget *now = nextTabStop(focused);
    if (now && now != chosen)
        now->setFocus(Qt::TabFocusReason);
}

QWidget *TfrmModelo::nextTabStop(QWidget *from) const
{
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            !w->focusProxy() && w->isEnabled() && w->isVisibleTo(this))
            return w;
    }
    return nullptr;
}

void TfrmModelo::keyPressEvent(QKeyEvent *event)
{
    // Not the dialog's own Enter (default button) and Esc (close): the base
    // window closes only through its screens' buttons.
    event->ignore();
}

void TfrmModelo::closeEvent(QCloseEvent *event)
{
    // The window system's close (the close box, Alt+F4 taken by the window
    // manager) is turned into the screen's own way out, after the event: the
    // button's step may close the window itself, which a close being handled
    // would not allow. A close the program asks for goes through.
    if (event->spontaneous()) {
        event->ignore();
        leaveLater();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmModelo::leaveLater()
{
    if (m_leaving)
        return;
    m_leaving = true;
    QTimer::singleShot(0, this, [this] {
        m_leaving = false;
        if (isVisible())
            if (!spentOnLostDocument(this, true))
                platform::guarded([this] { LeaveThroughOwnWay(); });
    });
}

// The button pressed as the mouse presses it: it takes the focus first, so the
// field being typed is left (and its exit step run) before the button's step,
// which may disable that field.
static void pressAsClicked(QAbstractButton *button)
{
    const QPointer<QAbstractButton> pressed = button;
    if (!finishFieldFor(button, true))
        return;
    if (pressed && (pressed->focusPolicy() & Qt::ClickFocus))
        pressed->setFocus(Qt::MouseFocusReason);
    if (pressed && pressed->isEnabled() && pressed->isVisible())
        pressed->click();
}

void TfrmModelo::LeaveThroughOwnWay()
{
    const QPointer<QAbstractButton> exit = captionButton(u"SAIR");
    if (exit && exit->isEnabled()) {
        pressAsClicked(exit);
        return;
    }
    const QPointer<QAbstractButton> cancel = captionButton(u"CANCELAR");
    if (cancel && cancel->isEnabled()) {
        const QPointer<TfrmModelo> self = this;
        pressAsClicked(cancel);
        if (self && self->isVisible() && exit && exit->isEnabled())
            pressAsClicked(exit);
        return;
    }
    QApplication::beep();
}

QAbstractButton *TfrmModelo::captionButton(QStringView caption) const
{
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        if (button->window() != this || !button->isVisibleTo(this) || qobject_cast<QCheckBox *>(button))
            continue;
        if (platform::plainCaption(button->text()).compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        if (Panel1->isAncestorOf(button))
            return button;
        if (!found)
            found = button;
    }
    return found;
}

void TfrmModelo::FormClose()
{
    // The opener frees the window once it has read it back; a window shown
    // without an opener is released by WA_DeleteOnClose.
}

void TfrmModelo::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    keepInsideScreen();
}

void TfrmModelo::keepInsideScreen()
{
    // Only a window that stands on the screen has moved: the places heard
    // of while the window manager maps it are ones it passes through
    // (platform/windowplace.h), and the place it comes to stand at is
    // looked at when it does.
    if (m_keepingInside || !platform::standsOnScreen(this))
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint target = KeepInsideScreen(frameGeometry(), screen->geometry().size());
    if (target != frameGeometry().topLeft()) {
        m_keepingInside = true;
        move(target);
        m_keepingInside = false;
    }
}

void TfrmModelo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_created) {
        m_created = true;
        ::growToContents(this);
        // Enter moves between controls; no button of a screen is clicked by it.
        for (QPushButton *b : findChildren<QPushButton *>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        // The header's command buttons take no keyboard focus, however the
        // screen made them: one kept after its click (a search's pick, a
        // box) or reached by Tab would be pressed again by a blank or Enter
        // meant for a field. Their keys and clicks still work.
        for (QAbstractButton *b : Panel1->findChildren<QAbstractButton *>()) {
            if (qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b))
                b->setFocusPolicy(Qt::NoFocus);
        }
        // A memo is one field of the tab order like the others: Tab moves on
        // from it, running its exit step, and types no tab character.
        for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
            memo->setTabChangesFocus(true);
        for (QTextEdit *memo : findChildren<QTextEdit *>())
            memo->setTabChangesFocus(true);
        // Over the middle of the window that opened it, as a box is: the
        // desktop's middle for a screen opened from the main window, and
        // where the clerk is looking for a dialog opened from a screen.
        platform::placeOver(this, parentWidget());
        // The keyboard goes to the window just opened over its owner.
        activateWindow();
    }
}

QPoint TfrmModelo::KeepInsideScreen(const QRect &window, const QSize &screen)
{
    int left = window.left();
    int top = window.top();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left + window.width() > screen.width())
        left = screen.width() - window.width();
    if (top + window.height() > screen.height())
        top = screen.height() - window.height();
    return {left, top};
}

QString TfrmModelo::CommaToPoint(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TfrmModelo::StripDots(const QString &text)
{
    return platform::typedNumberText(text).value_or(text);
}

QString TfrmModelo::StripAccents(const QString &text)
{
    static const QString from = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü'");
    static const QString to = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu ");
    // Plain letters are most of a text: only the others are looked up, and
    // the text is copied only when one changes (a file folds thousands).
    QString s = text;
    for (qsizetype at = 0; at < s.size(); ++at) {
        const QChar c = s.at(at);
        if (c.unicode() < 0x80 && c != u'\'')
            continue;
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            s[at] = to.at(i);
    }
    return s;
}

QString TfrmModelo::DigitsOnly(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            s += c;
    return s.isEmpty() ? QStringLiteral("00000000000") : s;
}

QString TfrmModelo::StripPunctuation(const QString &text)
{
    static const QString drop = QStringLiteral(" '()-./");
    QString s;
    for (QChar c : text)
        if (!drop.contains(c))
            s += c;
    return s;
}

QString TfrmModelo::TrimBlanksAndZeros(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 32)
        --end;
    qsizetype begin = 0;
    while (begin < end - 1
           && (text.at(begin).unicode() <= 32 || text.at(begin) == QLatin1Char('0')))
        ++begin;
    // A text of blanks only loses them all; the last other character stays.
    if (begin == end - 1 && text.at(begin).unicode() <= 32)
        return QString();
    return text.mid(begin, end - begin);
}

QString TfrmModelo::RoundQuantityText(const QString &text)
{
    const double value = platform::StrToFloat(text, QLatin1Char(','));
    // A quantity's whole part and fraction: not a money figure.
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    double result;
    if (fraction > 0.5)
        result = whole + 1;
    else if (fraction < 0.5)
        result = whole;
    else
        result = value;
    return platform::FloatToStr(result, QLatin1Char(','));
}

bool TfrmModelo::IsLeapYearOfDate(const QDate &date)
{
    // The full Gregorian rule: 1900 and 2100 are not leap years.
    return QDate::isLeapYear(date.year());
}

void TfrmModelo::DecimalKeyFilter(QChar &key, const QString &currentText)
{
    // A "." or "," enters the decimal comma, once: a second is dropped with a
    // beep, so a figure typed on the keypad ("1.500") is shown, and read, as
    // the figure the clerk means (1,5). A pasted text goes in whole and is
    // read the one way every figure is (platform::typedNumberText). The minus
    // passes: a sign where none belongs is refused with its reason when the
    // figure is read, not dropped here without a word.
    platform::decimalKey(key, currentText, u',');
}

void TfrmModelo::DigitKeyFilter(QChar &key, const QString &currentText)
{
    Q_UNUSED(currentText)
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key.unicode() == 8)
        return;
    key = QChar();
}

QString TfrmModelo::DefaultPrinterText()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests);
    QString text;
    if (dest) {
        const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
        text = QString::fromUtf8(dest->name) + QStringLiteral(" na porta ")
               + QString::fromUtf8(uri ? uri : "");
    } else {
        // Said in words, not an empty name before an empty port.
        text = QStringLiteral("nenhuma impressora instalada");
    }
    cupsFreeDests(count, dests);
    return text;
}

QString TfrmModelo::WindowsDriveText()
{
    return QStringLiteral("C:\\");
}

QString TfrmModelo::VolumeSerialHex(const QString &rootPath)
{
    // The file system id of the mapped folder stands for the volume serial.
    struct statvfs info {};
    const QByteArray path = platform::windowsPath(rootPath).toLocal8Bit();
    if (statvfs(path.constData(), &info) != 0)
        return QStringLiteral(" ");
    const auto serial = static_cast<quint32>(info.f_fsid ^ (quint64(info.f_fsid) >> 32));
    return QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
}

void TfrmModelo::FormatMoneyFields()
{
    for (platform::Query *query : findChildren<platform::Query *>())
        query->setFloatDisplayFormat(QStringLiteral(",0.00;-,0.00"));
}

void TfrmModelo::TrimWorkingSet()
{
    // The nearest thing on this system: hand freed heap pages back, once the
    // program has sat waiting for the clerk a moment. Done in the clerk's
    // action it walked the whole heap there (two milliseconds of a new
    // order's six at the counter), and the action's next allocations took
    // the pages back at once.
    static QPointer<QTimer> idle;
    if (!idle && QCoreApplication::instance()) {
        idle = new QTimer(QCoreApplication::instance());
        idle->setSingleShot(true);
        idle->setInterval(2000);
        QObject::connect(idle, &QTimer::timeout, [] { malloc_trim(0); });
    }
    if (idle)
        idle->start();
    QCoreApplication::processEvents();
}
