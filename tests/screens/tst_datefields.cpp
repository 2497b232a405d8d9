// Every date field of every registered window reads a typed date one way: the
// day and month typed as digits ("1712") are that day of the current year,
// and once the field is left it shows the whole date it stands for, the date
// its row holds. A field that shows one date while its row keeps another
// would have a Save store a day the clerk never saw. The windows are found in
// the registry and brought to typing as a clerk brings them ("Editar" or
// "Alterar" on the row shown, else "Novo"); the date fields are found by what
// they are (a date field, a field bound to a date column, a field with a
// date's mask), so a window added later is walked too.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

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

void bringToTyping(QWidget *window)
{
    for (QStringView caption : {u"Editar", u"Alterar", u"Novo"}) {
        if (QAbstractButton *b = buttonCaptioned(window, caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
}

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

bool takesTyping(const QLineEdit *edit)
{
    return edit->isVisible() && edit->isEnabled() && (edit->focusPolicy() & Qt::ClickFocus) && !edit->isReadOnly()
           && !qobject_cast<QComboBox *>(edit->parentWidget())
           && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
}

const platform::EditBinder *binderOf(const QLineEdit *edit)
{
    return edit->findChild<platform::EditBinder *>(QString(), Qt::FindDirectChildrenOnly);
}

// The date column an edit is bound to, when it is.
platform::Field *dateColumn(const QLineEdit *edit)
{
    const platform::EditBinder *binder = binderOf(edit);
    if (!binder || !binder->query() || !binder->query()->Active())
        return nullptr;
    platform::Field *f = binder->query()->FindField(binder->fieldName());
    if (!f)
        return nullptr;
    const int id = f->type().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime ? f : nullptr;
}

bool isDateField(const QLineEdit *edit)
{
    return qobject_cast<const platform::DateEdit *>(edit) || dateColumn(edit)
           || edit->inputMask().startsWith(u"00/00/"_s);
}

QStringList dateFields(QWidget *window)
{
    QStringList names;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->window() == window && !edit->objectName().isEmpty() && isDateField(edit))
            names << edit->objectName();
    }
    return names;
}

} // namespace

class TestDateFields : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void dayAndMonthTypedAreThatDayOfTheYear_data();
    void dayAndMonthTypedAreThatDayOfTheYear();

private:
    QStringList m_found;
};

void TestDateFields::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
}

void TestDateFields::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
}

void TestDateFields::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestDateFields::cleanupTestCase()
{
    qInfo("campos de data digitados \"1712\": %lld", qsizetype(m_found.size()));
    for (const QString &line : std::as_const(m_found))
        qInfo("  %s", qPrintable(line));
}

void TestDateFields::dayAndMonthTypedAreThatDayOfTheYear_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestDateFields::dayAndMonthTypedAreThatDayOfTheYear()
{
    QFETCH(QString, name);
    const QDate meant(tests::kNow.date().year(), 12, 17);
    const QString whole = meant.toString(u"dd/MM/yyyy"_s);
    QStringList faults;
    QStringList names;
    {
        const OpenedWindow window(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        bringToTyping(window);
        tests::dialogs().take();
        names = dateFields(window);
    }
    // Each field in a window of its own, so that one field's date stands in
    // no other field's way (a period's end before its start).
    for (const QString &fieldName : std::as_const(names)) {
        const OpenedWindow window(name);
        if (!window || !QTest::qWaitForWindowActive(window))
            continue;
        bringToTyping(window);
        tests::dialogs().take();
        auto *edit = window->findChild<QLineEdit *>(fieldName);
        if (!edit)
            continue;
        showPageOf(edit);
        if (!takesTyping(edit))
            continue;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        // What the field left for the date said is its own, not the date's.
        tests::dialogs().take();
        if (!window || QApplication::focusWidget() != edit)
            continue;
        type(edit, u"1712"_s);
        pressTab(window);
        QStringList told;
        for (const tests::RecordedDialog &d : tests::dialogs().take())
            told << d.text;
        if (!window)
            continue;
        m_found << name + u'/' + fieldName;
        QStringList wrong;
        // The date read, a rule of the field may still refuse that day (an
        // issue date ahead of today) and keep the focus there: it was read
        // all the same. Only a date that could not be read is a fault.
        for (const QString &text : std::as_const(told)) {
            if (text.contains(u"não é uma data válida"_s) || text.contains(u"não é um valor válido"_s))
                wrong << u"caixa \"%1\""_s.arg(text);
        }
        if (wrong.isEmpty() && QApplication::focusWidget() == edit && !told.isEmpty()) {
            m_found.last() += u"  (dia recusado pela regra do campo: "_s + told.join(u" / "_s) + u')';
            continue;
        }
        if (edit->text() != whole)
            wrong << u"mostra \"%1\""_s.arg(edit->text());
        if (const platform::Field *f = dateColumn(edit); f && binderOf(edit)->query()->Editing()
                                                         && f->AsDateTime().date() != meant)
            wrong << u"guarda \"%1\""_s.arg(f->AsString());
        if (!wrong.isEmpty()) {
            m_found.last() += u"  FALHA"_s;
            faults << fieldName + u": "_s + wrong.join(u", "_s);
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(name + u":\n    "_s + faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestDateFields)
#include "tst_datefields.moc"
