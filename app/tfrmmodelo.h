#pragma once

#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}

// A grid column by field, caption, width in pixels and number mask.
platform::GridColumn gridColumn(const QString &field, const QString &caption, int width = -1,
                                const QString &format = {});

// The rule line of the character-mode printouts. Every base window's creation
// sets it to 95 dashes; a printout that needs another length sets it before it
// prints, and that length holds until the next base window is created.
extern QString SeparatorLine;

// Starts the desktop's calculator (the F3 key); false when there is none.
// Tests put their own function in its place.
std::function<bool()> &calculatorStarter();
// Starts it, or tells the user there is none.
void startCalculator(QWidget *parent);

// Base window of nearly every screen: a fixed window without title-bar
// buttons, a header panel for the command buttons and a body panel, the keys
// every screen shares (F2, F3, F7, F9 and Enter to the next control) and the
// small text, number and system routines the screens call as their own.
class TfrmModelo : public QDialog, public platform::KeyPreviewWindow
{
    Q_OBJECT

public:
    explicit TfrmModelo(QWidget *owner = nullptr);
    ~TfrmModelo() override;

    QFrame *Panel1 = nullptr; // header: the screen's command buttons
    QFrame *Panel2 = nullptr; // body

    // Picture of a command button by its fixed position (0 "Novo", 1 "Editar",
    // 2 "Salvar", 3 "Cancelar", 4 "Excluir", 5 "Imprimir", 6 "Sair [ESC]",
    // 7 "Pesquisar", ...): Imagens (32 x 32) and ImagensHot (16 x 16).
    static QIcon Imagens(int position);
    static QIcon ImagensHot(int position);
    static constexpr int ImageCount = 38;

    // Text routines.
    static QString CommaToPoint(const QString &text);
    // A typed or pasted number ready for the number readers: thousands dots
    // dropped and a dot that cannot group thousands ("1234.56") read as the
    // decimal comma, as platform::typedNumberText reads it; text that reads
    // neither way ("1.2.3") comes back as it is, for the reader to refuse.
    static QString StripDots(const QString &text);
    static QString StripAccents(const QString &text);
    static QString DigitsOnly(const QString &text);
    static QString StripPunctuation(const QString &text);
    static QString TrimBlanksAndZeros(const QString &text);
    // Throws platform::ConversionError when the text is not a number.
    static QString RoundQuantityText(const QString &text);
    static bool IsLeapYearOfDate(const QDate &date);
    // Key filters for edit fields: the character may be changed in place;
    // a null character means the key is dropped. The decimal one turns "."
    // and "," into the decimal comma, drops a second comma and what no figure
    // holds with a beep (platform::decimalKey); `currentText` is the text the
    // key goes into.
    static void DecimalKeyFilter(QChar &key, const QString &currentText);
    static void DigitKeyFilter(QChar &key, const QString &currentText);

    // System routines.
    static QString DefaultPrinterText();
    static QString WindowsDriveText();
    static QString VolumeSerialHex(const QString &rootPath);
    static void TrimWorkingSet();
    // Where a window of the given geometry goes so that it stays on a screen
    // of the given size.
    static QPoint KeepInsideScreen(const QRect &window, const QSize &screen);

    // Gives every floating-point field of every dataset the window owns the
    // display format ",0.00;-,0.00".
    void FormatMoneyFields();

    // The client area at design, fixed: the border does not resize. A window
    // whose laid-out contents need more room grows to it when first shown.
    void setClientSize(int width, int height);

    // A command button of the header panel, named as the screen names it,
    // with its picture by position (-1: none).
    QPushButton *HeaderButton(const char *name, const QString &caption, int picture = -1);
    // Lays command buttons out left to right along the header panel.
    void LayOutHeaderButtons(const QList<QPushButton *> &buttons);

protected:
    // ---- The toolkit every screen builds with (see ARCHITECTURE.md).

    // A dataset of the window, named as the screen names it.
    platform::Query *dataset(const QString &name, const QString &sql = {});
    // A button named as the screen names it, with its picture (-1: none).
    QPushButton *button(const char *name, const QString &caption, int picture = -1);
    // A label named as the screen names it.
    QLabel *label(const char *name, const QString &caption = {});
    // An entry field named as the screen names it, holding `text`.
    QLineEdit *lineEdit(const char *name, const QString &text = {});
    // Fields bound to a column of a dataset (see platform/data/binders.h).
    QLineEdit *boundEdit(const char *name, platform::Query *dataset, const QString &field,
                         int maxLength = 0);
    QLabel *boundLabel(const char *name, platform::Query *dataset, const QString &field);
    QCheckBox *boundCheck(const char *name, const QString &caption, platform::Query *dataset,
                          const QString &field);
    QComboBox *boundLookup(const char *name, platform::Query *dataset, const QString &field,
                           platform::Query *list, const QString &keyField,
                           const QString &listField);
    QPlainTextEdit *boundMemo(const char *name, platform::Query *dataset, const QString &field);

    // A click runs the window's handler; an error nobody caught ends in the
    // error box, never unwinding through Qt.
    template <typename Window> void onClick(QAbstractButton *button, void (Window::*handler)())
    {
        onClick(button, [this, handler] { (static_cast<Window *>(this)->*handler)(); });
    }
    void onClick(QAbstractButton *button, std::function<void()> handler);
    // Keys that click a button while it is enabled ({Qt::Key_F5, btnSalvar}).
    // They run after the base's own keys (F2, F3, F7, F9).
    void setKeyButtons(std::initializer_list<std::pair<int, QAbstractButton *>> keys);
    // The key's button clicked (a screen that replaces the base's keys calls
    // it from its FormKeyDown); false when no button has that key.
    bool clickKeyButton(QKeyEvent *event);
    // A key written on a visible button of the window ("Sair [ESC]", "Salvar
    // [F5]") clicks it while it is enabled; the base's own keys and those a
    // screen named with setKeyButtons keep their use, and a screen whose keys
    // leave one unbound whatever a caption says takes it (accepts it) in its
    // FormKeyDown.
    bool clickCaptionKey(QKeyEvent *event);
    // Alt and a letter of a button disabled until the field being typed is
    // left: the field is finished and the button pressed when that enabled
    // it, as a click on it does.
    bool pressDisabledMnemonic(QKeyEvent *event);

    // Opens a search window whose pick goes into the field (through its
    // binder, when it has one), then runs the step (the field's exit step, as
    // if the user had typed the value). A field that takes no input drops it.
    void openSearch(QStringView window, QLineEdit *field, std::function<void()> after = {});

    // The base creation step; the constructor runs it. A screen's own
    // creation steps run at the end of the screen's constructor.
    void FormCreate();
    // Key handlers of the base; a screen that handles the same event calls
    // these first. The window previews the keys of all its controls.
    virtual void FormKeyDown(QKeyEvent *event);
    virtual void FormKeyPress(QKeyEvent *event);
    virtual void FormClose();

    // A screen is left through its own button, never by the window manager:
    // its close (a close box it keeps despite the window's hints, Alt+F4)
    // presses the screen's "Sair" while it is enabled; while it is not (a
    // document being typed), its "Cancelar", with whatever that asks, and
    // then "Sair" when the cancellation opened it. With neither enabled the
    // window stays. A screen whose way out is another button says so here.
    virtual void LeaveThroughOwnWay();
    // The window's button of that caption ("Sair", "Cancelar"; "&" and a
    // key written after it, as in "Sair [ESC]", left out), one of the header
    // panel's first.
    QAbstractButton *captionButton(QStringView caption) const;

    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    // A click on any of its buttons, its Alt mnemonic and Space on the one
    // that has the keyboard finish the field being typed first
    // (app/fieldsteps.h, finishFieldFor), as a key that presses one does.
    bool buttonPressed(QAbstractButton *button, Press how) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_created = false;
    QList<std::pair<int, QAbstractButton *>> m_keyButtons;
    bool m_keepingInside = false;
    // KeepInsideScreen applied where the window stands, when it stands.
    void keepInsideScreen();
    bool m_leaving = false;
    void leaveLater();
    // The control Tab would go to from this one, as the window stands now.
    QWidget *nextTabStop(QWidget *from) const;
};
