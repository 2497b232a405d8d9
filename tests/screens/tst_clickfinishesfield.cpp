// A click on a button acts on what the screen shows, formed by its own
// rules: the field being typed is finished first, exactly as leaving it by
// Tab does. Every registered window is brought to where its fields take
// typing ("Editar" or "Alterar" on the row it shows, else "Novo"); each field
// whose leaving does something (a figure formed, a name looked up, a box, a
// search) is typed into and each button of the window's header clicked with
// the mouse while the field keeps the keyboard. The same typing left by Tab
// and then the same click must give the same boxes and windows, the same
// rows in the window and the same stored rows. The windows are found in the
// registry, so a screen added later is walked too; the fields found are
// listed at the end.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QAbstractButton *buttonCaptioned(QWidget *window, QStringView caption)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window && b->isVisible() && b->isEnabled()
            && platform::plainCaption(b->text()).compare(caption, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

// Where a clerk starts typing: the row shown opened for changes, else a new one.
void bringToTyping(QWidget *window)
{
    for (QStringView caption : {u"Editar", u"Alterar", u"Novo"}) {
        if (QAbstractButton *b = buttonCaptioned(window, caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
}

bool takesTyping(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget())
               && !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    return false;
}

// The page a field stands on brought to the front, as the clerk clicks its tab.
void showPageOf(QWidget *field)
{
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int page = tabs->indexOf(w);
            if (page >= 0 && tabs->isTabEnabled(page))
                tabs->setCurrentIndex(page);
        }
    }
}

// The fields a person types into, by name, in the window's tab order, on
// every page of its tabs.
QStringList typedFields(QWidget *window)
{
    QStringList fields;
    const auto collect = [&] {
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->window() == window && takesTyping(w) && !w->objectName().isEmpty()
                && !fields.contains(w->objectName()))
                fields << w->objectName();
        }
    };
    collect();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shownPage = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->isTabEnabled(page) && tabs->isVisible()) {
                tabs->setCurrentIndex(page);
                collect();
            }
        }
        tabs->setCurrentIndex(shownPage);
    }
    return fields;
}

// The header's buttons a click may press now, by name: the way out
// ("Cancelar", "Sair") finishes nothing and is left out.
QStringList headerButtons(TfrmModelo *window)
{
    QStringList names;
    for (QAbstractButton *b : window->Panel1->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) && b->isVisible() && b->isEnabled()
            && !platform::isWayOut(b) && !b->objectName().isEmpty())
            names << b->objectName();
    }
    return names;
}

// What the window shows: each dataset's row and each field's and name's text.
QStringList shown(QWidget *window, const QString &skipped = {})
{
    QStringList lines;
    const QWidget *skip = skipped.isEmpty() ? nullptr : window->findChild<QWidget *>(skipped);
    QString skippedColumn;
    if (skip) {
        if (auto *binder = skip->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly))
            skippedColumn = binder->fieldName();
    }
    // The rows being typed into; the lists the window reads show what the
    // other run stored as well (a customer's last visit).
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!q->Active() || q->IsEmpty() || q->updateTable().isEmpty())
            continue;
        QStringList values;
        for (platform::Field *f : q->fields()) {
            if (!(skip && f->fieldName() == skippedColumn))
                values << f->fieldName() + u'=' + f->AsString();
        }
        lines << q->objectName() + u": " + values.join(u'|');
    }
    // A bound field shows its row's value (above), formatted or not as it
    // has the focus or not; the others hold what the window works out.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit != skip && edit->isVisible() && !edit->objectName().isEmpty()
            && !edit->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly))
            lines << edit->objectName() + u'=' + edit->text();
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const auto *binder = label->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly);
        if (binder && binder->query() && !binder->query()->updateTable().isEmpty()
            && binder->fieldName().compare(binder->query()->keyField(), Qt::CaseInsensitive) == 0)
            continue;
        if (label->isVisible() && !label->objectName().isEmpty())
            lines << label->objectName() + u'=' + label->text();
    }
    return lines;
}

QString dialogsTold(const QList<tests::RecordedDialog> &told)
{
    QStringList texts;
    for (const tests::RecordedDialog &d : told)
        texts << d.text;
    return texts.join(u" / ");
}

// The row a dataset stands on, as its table stores it now (its key left out:
// two new rows get two keys).
QString storedRow(platform::Query *q)
{
    const QString key = q->keyField();
    if (!q->Active() || q->IsEmpty() || key.isEmpty() || !q->FindField(key) || q->FieldByName(key).IsNull())
        return q->objectName() + u": (nenhuma)";
    QSqlQuery read(tests::TestDatabase::connection().database_());
    read.prepare(u"select * from "_s + q->updateTable() + u" where "_s + key + u" = ?"_s);
    read.addBindValue(q->FieldByName(key).value());
    if (!read.exec() || !read.next())
        return q->objectName() + u": (não gravada)";
    QStringList values;
    const QSqlRecord record = read.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(key, Qt::CaseInsensitive) != 0)
            values << record.fieldName(i) + u'=' + read.value(i).toString();
    }
    return q->objectName() + u": " + values.join(u'|');
}

// What a click did: the boxes and windows it met, what the window shows
// afterwards and what the rows it was typing into now store.
struct Outcome
{
    QString told;
    QStringList window;
    QStringList stored;
    QString focused;
};

// Two texts alike but for the numbers of new documents: each run takes the
// next number (a cheque, a sheet, an order), one more than the run before.
bool sameButNewNumbers(const QString &click, const QString &tab)
{
    if (click == tab)
        return true;
    static const QRegularExpression number(u"\\d+"_s);
    const auto split = [](const QString &text) {
        QStringList parts;
        qsizetype at = 0;
        for (const QRegularExpressionMatch &m : number.globalMatch(text)) {
            parts << text.mid(at, m.capturedStart() - at) << m.captured();
            at = m.capturedEnd();
        }
        parts << text.mid(at);
        return parts;
    };
    const QStringList a = split(click), b = split(tab);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (i % 2 == 0 || b[i].toLongLong() != a[i].toLongLong() + 1)
            return false;
    }
    return true;
}

// The first column two rows hold apart, for the message.
QString apart(const QString &click, const QString &tab)
{
    const QStringList a = click.split(u'|'), b = tab.split(u'|');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return u"\"%1\" em vez de \"%2\""_s.arg(a.value(i), b.value(i));
    }
    return {};
}

QMap<QString, QString> byName(const QStringList &lines)
{
    QMap<QString, QString> map;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(u'=');
        const qsizetype colon = line.indexOf(u": ");
        const qsizetype cut = colon >= 0 && (at < 0 || colon < at) ? colon : at;
        map.insert(line.left(cut), line.mid(cut + 1));
    }
    return map;
}

QString difference(const Outcome &click, const Outcome &tab)
{
    if (!sameButNewNumbers(click.told, tab.told))
        return u"caixas \"%1\" em vez de \"%2\""_s.arg(click.told, tab.told);
    for (qsizetype i = 0; i < std::max(click.stored.size(), tab.stored.size()); ++i) {
        const QString a = click.stored.value(i), b = tab.stored.value(i);
        if (!sameButNewNumbers(a, b))
            return u"gravou "_s + apart(a, b);
    }
    const QMap<QString, QString> a = byName(click.window), b = byName(tab.window);
    QStringList names = a.keys() + b.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        // A field shows its figure unformatted while it has the keyboard.
        if (name == click.focused || name == tab.focused)
            continue;
        if (!sameButNewNumbers(a.value(name), b.value(name)))
            return u"mostra em %1 "_s.arg(name) + apart(a.value(name), b.value(name));
    }
    return {};
}

// The window opened afresh and brought to typing, the field clicked and
// typed into; when asked, the field left first for another field by a click,
// as Tab leaves it (a field of the test's own, whose leaving does nothing, so
// that the click on the button finishes no other field's step); then the
// button clicked. A click that the field's step stopped (a box, a search, a
// figure to mend) is clicked again, as the clerk does once it is answered:
// the two runs then meet the same boxes and store the same rows.
Outcome typeAndClick(const QString &name, const QString &fieldName, const QString &buttonName, bool tabFirst)
{
    Outcome out;
    const OpenedWindow window(name);
    if (!window || !QTest::qWaitForWindowActive(window))
        return out;
    auto *elsewhere = new QLineEdit(static_cast<TfrmModelo *>(static_cast<QDialog *>(window))->Panel1);
    elsewhere->setObjectName(u"outroCampoDoTeste"_s);
    elsewhere->setGeometry(0, 0, 30, 20);
    elsewhere->show();
    bringToTyping(window);
    tests::dialogs().take();
    auto *field = window->findChild<QWidget *>(fieldName);
    auto *button = window->findChild<QAbstractButton *>(buttonName);
    if (field)
        showPageOf(field);
    if (!field || !takesTyping(field) || !button) {
        out.told = u"(campo ou botão fora de alcance)"_s;
        return out;
    }
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        type(edit, u"7"_s);
    else
        QTest::keyClicks(field, u"7"_s);
    if (tabFirst)
        QTest::mouseClick(elsewhere, Qt::LeftButton);
    QList<platform::Query *> typing;
    QList<platform::Query *> inserting;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (q->Editing() && !q->updateTable().isEmpty())
            typing << q;
        if (q->State() == platform::DatasetState::Insert && !q->updateTable().isEmpty())
            inserting << q;
    }
    int acted = 0;
    QObject::connect(button, &QAbstractButton::clicked, button, [&acted] { ++acted; });
    if (button->isVisible() && button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton);
    if (!tabFirst && !acted && window && button && button->isVisible() && button->isEnabled()
        && QTest::qWaitForWindowActive(window))
        QTest::mouseClick(button, Qt::LeftButton);
    out.told = dialogsTold(tests::dialogs().take());
    if (!window)
        return out;
    out.window = shown(window);
    if (QWidget *f = QApplication::focusWidget(); f && f->window() == window)
        out.focused = f->objectName();
    out.window.removeIf([](const QString &line) { return line.startsWith(u"outroCampoDoTeste="); });
    for (platform::Query *q : std::as_const(typing))
        out.stored << storedRow(q);
    // A new row is taken away again, so that the other run's new row is no
    // repeat of it (a cheque or a number registered twice).
    for (platform::Query *q : std::as_const(inserting)) {
        const QString key = q->keyField();
        if (q && q->Active() && !q->IsEmpty() && !key.isEmpty() && q->FindField(key) && !q->FieldByName(key).IsNull())
            tests::exec(u"delete from "_s + q->updateTable() + u" where "_s + key + u" = ?"_s,
                        {q->FieldByName(key).value()});
    }
    return out;
}

} // namespace

class TestClickFinishesField : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void clickActsAsTabThenClick_data();
    void clickActsAsTabThenClick();

private:
    QStringList m_found;
};

void TestClickFinishesField::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
}

void TestClickFinishesField::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
}

void TestClickFinishesField::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestClickFinishesField::cleanupTestCase()
{
    qInfo("campos cuja saída faz algo, clicados com cada botão do cabeçalho: %lld", qsizetype(m_found.size()));
    for (const QString &line : std::as_const(m_found))
        qInfo("  %s", qPrintable(line));
}

void TestClickFinishesField::clickActsAsTabThenClick_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestClickFinishesField::clickActsAsTabThenClick()
{
    QFETCH(QString, name);
    // The fields whose leaving does something, found by leaving each of
    // them by Tab once, and the header's buttons a click may press.
    QStringList stepped;
    QStringList buttons;
    {
        const OpenedWindow window(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *modelo = dynamic_cast<TfrmModelo *>(static_cast<QDialog *>(window));
        if (!modelo)
            return;
        bringToTyping(window);
        tests::dialogs().take();
        buttons = headerButtons(modelo);
        for (const QString &fieldName : typedFields(window)) {
            auto *field = window ? window->findChild<QWidget *>(fieldName) : nullptr;
            if (field)
                showPageOf(field);
            if (!field || !takesTyping(field) || !QTest::qWaitForWindowActive(window))
                continue;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                type(edit, u"7"_s);
            else
                QTest::keyClicks(field, u"7"_s);
            const QStringList before = shown(window, fieldName);
            pressTab(window);
            const bool told = !tests::dialogs().take().isEmpty();
            if (!window)
                break;
            if (told || shown(window, fieldName) != before)
                stepped << fieldName;
        }
    }
    QStringList faults;
    for (const QString &fieldName : std::as_const(stepped)) {
        for (const QString &buttonName : std::as_const(buttons)) {
            // The click alone first: a save it made stale is then typed over
            // by the second run, whose Tab forms it again and shows the two apart.
            const Outcome click = typeAndClick(name, fieldName, buttonName, false);
            const Outcome tab = typeAndClick(name, fieldName, buttonName, true);
            const QString wrong = difference(click, tab);
            m_found << name + u'/' + fieldName + u" × " + buttonName + (wrong.isEmpty() ? QString() : u"  FALHA"_s);
            if (!wrong.isEmpty())
                faults << fieldName + u" e " + buttonName + u": " + wrong;
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(name + u":\n    "_s + faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestClickFinishesField)
#include "tst_clickfinishesfield.moc"
