// Every edit bound to a text column, in every registered window, takes no
// more characters than its column holds: a text typed key by key or pasted
// past the width stops at it, counted as the server counts characters, so an
// emoji at the limit goes in whole and none is ever cut in half; what the
// row holds is what the edit shows. A text too long is never taken only for
// "Salvar" to refuse it. The edits are found by their binding and the
// widths read from the schema, so a window added later is covered.

#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

const QString kEmoji = u"\U0001F600"_s;

// A text column of the table the binder's dataset writes, and its width; 0
// when it writes no such column.
int textWidth(platform::FieldBinder *binder)
{
    platform::Query *query = binder->query();
    platform::Field *field = binder->field();
    const std::optional<platform::ColumnInfo> column = field ? query->columnOf(*field) : std::nullopt;
    if (!column || (column->dataType != u"varchar" && column->dataType != u"char"))
        return 0;
    return int(column->maxChars);
}

bool brokenCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool high = text[i].isHighSurrogate();
        const bool pairs = high && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if ((high && !pairs) || (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate())))
            return true;
        i += pairs ? 1 : 0;
    }
    return false;
}

// A control where a person types a text into a row: a line edit or a memo.
struct TextControl
{
    QWidget *widget = nullptr;
    platform::FieldBinder *binder = nullptr;
    bool letters = true;
    bool masked = false;
    qsizetype limit = 0; // what the control says it takes

    QString shown() const
    {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return edit->text();
        return static_cast<QPlainTextEdit *>(widget)->toPlainText();
    }

    // On a new row of its dataset, emptied, in the focus.
    void emptied() const
    {
        for (int tries = 0; tries < 2 && !widget->hasFocus(); ++tries) {
            reachableWidget();
            widget->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        }
        platform::Query *query = binder->query();
        if (query->Editing())
            query->Cancel();
        query->Append();
        reachableWidget();
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            static_cast<QPlainTextEdit *>(widget)->selectAll();
            QTest::keyClick(widget, Qt::Key_Delete);
        }
    }

    void put(const QString &input, Way way) const
    {
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            if (way == Way::Keys)
                type(edit, input);
            else
                paste(edit, input);
            return;
        }
        if (way == Way::Keys) {
            for (qsizetype i = 0; i < input.size(); ++i) {
                const bool pair = input[i].isHighSurrogate() && i + 1 < input.size();
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, input.mid(i, pair ? 2 : 1),
                                    Qt::NoModifier);
                i += pair ? 1 : 0;
            }
            return;
        }
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    }

    void reachableWidget() const
    {
        for (QWidget *w = widget; w && w != widget->window(); w = w->parentWidget())
            w->setEnabled(true);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setReadOnly(false);
        else
            static_cast<QPlainTextEdit *>(widget)->setReadOnly(false);
    }
};

// The control's dataset opened; false, with the fault, when it does not open.
bool opened(platform::FieldBinder *binder, const QString &where, QStringList &faults)
{
    platform::Query *query = binder->query();
    if (!query || query->updateTable().isEmpty() || (!query->Active() && query->sql().trimmed().isEmpty()))
        return false;
    try {
        if (!query->Active())
            query->Open();
        return true;
    } catch (const platform::DatabaseError &e) {
        faults << u"%1: o conjunto de dados não abre: %2"_s.arg(where, e.serverText());
        return false;
    }
}

} // namespace

class TestTextFields : public WindowSweep
{
    Q_OBJECT

public:
    TestTextFields()
        : WindowSweep("campos de texto")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void everyTextField_data();
    void everyTextField();
};

void TestTextFields::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestTextFields::everyTextField_data()
{
    rowPerWindow();
}

void TestTextFields::everyTextField()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = shownWindow(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QStringList faults;
    QList<TextControl> controls;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (platform::EditBinder *binder = binderOf(edit); ownEdit(edit) && binder) {
            reachable(edit, window.get());
            TextControl c{edit, binder};
            // A field that takes no letters takes digits (a code, a document).
            c.letters = !afterKey(edit, 'A').isEmpty();
            if (!c.letters && afterKey(edit, '7').isEmpty())
                continue;
            c.masked = !edit->inputMask().isEmpty() || edit->property("digitMask").isValid();
            controls << c;
        }
    }
    for (QPlainTextEdit *memo : window->findChildren<QPlainTextEdit *>()) {
        if (auto *binder = memo->findChild<platform::MemoBinder *>(QString(), Qt::FindDirectChildrenOnly))
            controls << TextControl{memo, binder};
    }
    for (TextControl &c : controls) {
        const QString where = name + u'/' + c.widget->objectName();
        if (!opened(c.binder, where, faults))
            continue;
        const int width = textWidth(c.binder);
        if (width == 0)
            continue;
        m_found << u"%1 (%2)"_s.arg(where).arg(width);
        const QString fill = c.letters ? u"A"_s : u"7"_s;
        // Past the width; and, for letters, an emoji falling on the last
        // character the column holds.
        QStringList inputs{fill.repeated(width + 3)};
        if (c.letters)
            inputs << fill.repeated(width - 1) + kEmoji + u"BCD"_s;
        for (const QString &input : inputs) {
            for (const Way way : {Way::Keys, Way::CtrlV}) {
                const QString what = u"%1: %2 caracteres %3"_s.arg(where).arg(platform::characterCount(input))
                                         .arg(wayName(way));
                try {
                    platform::Query *query = c.binder->query();
                    c.emptied();
                    c.put(input, way);
                    const QString shown = c.shown();
                    const QString kept = query->Editing() ? c.binder->field()->AsString() : QString();
                    // The characters the edit says it takes, never more than the column.
                    auto *binder = qobject_cast<platform::EditBinder *>(c.binder);
                    const qsizetype limit = binder ? binder->characterLimit() : width;
                    if (brokenCharacter(shown) || brokenCharacter(kept))
                        faults << u"%1: um caractere cortado ao meio"_s.arg(what);
                    else if (platform::characterCount(shown) > width)
                        faults << u"%1: o campo tomou %2 de %3"_s.arg(what).arg(platform::characterCount(shown))
                                      .arg(width);
                    else if (platform::characterCount(kept) > width)
                        faults << u"%1: a linha guardou %2 de %3"_s.arg(what).arg(platform::characterCount(kept))
                                      .arg(width);
                    else if (!c.masked && kept.compare(shown, Qt::CaseInsensitive) != 0)
                        faults << u"%1: a linha guardou \"%2\", o campo mostra \"%3\""_s.arg(what, kept, shown);
                    else if (!c.masked && shown.compare(platform::cutToChars(input, limit), Qt::CaseInsensitive) != 0)
                        faults << u"%1: ficou \"%2\""_s.arg(what, shown);
                } catch (const std::exception &e) {
                    faults << u"%1: %2"_s.arg(what, QString::fromUtf8(e.what()));
                }
            }
        }
        if (c.binder->query()->Editing())
            c.binder->query()->Cancel();
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestTextFields)

#include "tst_textfields.moc"
