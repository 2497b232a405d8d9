// Every grid cell where a person types a figure, in every registered window:
// the cell opened as a person opens it (F2, a key typed on it, a double
// click), the figures a clerk brings from a spreadsheet, a calculator or
// another screen typed key by key or pasted (Ctrl+V and the editor's menu),
// and Enter pressed. Typed, the keys go through the cell's filter as a figure
// field's do ("1.500" typed is one and a half: tests/screens/figurekeys.h);
// pasted, the text goes in whole. What the row then holds is the one reading
// of what the cell showed (platform::typedNumberText) within the column's decimals, sign
// and largest value, or a refusal in Portuguese, in the words every figure
// field uses, that quotes it, with nothing written. The cells are found by
// what they are (an editable grid, a column open to typing, bound to a number
// column), so a grid made editable later is covered.

#include "tests/screens/demorows.h"
#include "tests/screens/figurekeys.h"
#include "tests/screens/underone.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "db/schema.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The figures of the sweep: a spreadsheet's decimal point, thousands dots,
// the thousands dot alone, more decimals than any column keeps, a sign, a
// fraction of a cent, an exponent, no number at all, blanks around, and a
// leading decimal dot; then the figures under one (underone.h).
const QStringList kInputs = QStringList{u"1234.56"_s, u"1.234,56"_s, u"1.500,00"_s, u"1.234"_s, u"12,3456789"_s,
                                        u"-5"_s,      u"0,001"_s,    u"1e300"_s,    u"nan"_s,   u" 12 "_s,
                                        u".500"_s,    u"1.500"_s}
                            + underone::texts();

// The grid cells that take a sign ("window/grid/column"), each with why;
// every other figure cell refuses "-5" with its message. None does today.
const QHash<QString, QString> kSigned{};

// How the cell is opened and the figure goes in.
enum class Way { F2Keys, KeyOpens, DoubleClickCtrlV, Menu };

QString wayName(Way way)
{
    switch (way) {
    case Way::F2Keys: return u"digitado após F2"_s;
    case Way::KeyOpens: return u"digitado sobre a célula"_s;
    case Way::DoubleClickCtrlV: return u"colado com Ctrl+V após duplo clique"_s;
    case Way::Menu: return u"colado pelo menu"_s;
    }
    return {};
}

struct FigureCell
{
    platform::DBGrid *grid = nullptr;
    int column = -1;
    platform::Field *field = nullptr;
    platform::TypedNumber rule;
    QString where;
};

QLineEdit *openEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

void typeKeys(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(target, char(c.unicode()));
}

// Opens the cell of the first row and puts `input` into it by `way`; the
// cell's editor, still open, or nothing when this way does not apply.
QLineEdit *enter(FigureCell &c, const QString &input, Way way)
{
    platform::Query *query = c.grid->dataset();
    if (query->Editing())
        query->Cancel();
    const QModelIndex index = c.grid->datasetModel()->index(0, c.column);
    c.grid->setFocus(Qt::MouseFocusReason);
    c.grid->setCurrentIndex(index);
    c.grid->scrollTo(index);
    QCoreApplication::processEvents();
    QLineEdit *editor = nullptr;
    switch (way) {
    case Way::F2Keys:
        QTest::keyClick(c.grid, Qt::Key_F2);
        editor = openEditor();
        if (!editor)
            throw std::runtime_error("F2 não abriu a célula");
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeKeys(editor, input);
        break;
    case Way::KeyOpens:
        // A blank on a row picks it, and a letter opens no figure's cell: a
        // figure starts with what a figure has.
        if (const QChar first = input.front();
            !(first.isDigit() || first == u'-' || first == u'.' || first == u','))
            return nullptr;
        QTest::keyClick(c.grid, char(input.front().unicode()));
        editor = openEditor();
        if (!editor)
            throw std::runtime_error("a tecla não abriu a célula");
        typeKeys(editor, input.mid(1));
        break;
    case Way::DoubleClickCtrlV:
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, c.grid->visualRect(index).center());
        QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {}, c.grid->visualRect(index).center());
        editor = openEditor();
        if (!editor)
            throw std::runtime_error("o duplo clique não abriu a célula");
        paste(editor, input);
        break;
    case Way::Menu: {
        QTest::keyClick(c.grid, Qt::Key_F2);
        editor = openEditor();
        if (!editor)
            throw std::runtime_error("F2 não abriu a célula");
        if (editor->contextMenuPolicy() != Qt::DefaultContextMenu)
            return nullptr;
        QGuiApplication::clipboard()->setText(input);
        editor->selectAll();
        const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
        // The menu's paste is the item that shows the paste key beside it.
        const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction *pasteAction = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == u"edit-paste" || action->text().endsWith(pasteKey))
                pasteAction = action;
        }
        if (!pasteAction)
            throw std::runtime_error("o menu da célula não tem \"Colar\"");
        pasteAction->trigger();
        break;
    }
    }
    return editor;
}

// A refused figure still in its cell, the cell left for the window's way out
// ("Cancelar", "Sair"): the typing is given up without a word. Empty when all
// is so, or when the window has no way out.
QString leftForWayOut(FigureCell &c, QLineEdit *editor, const QString &input, Way way)
{
    QWidget *window = c.grid->window();
    QAbstractButton *wayOut = nullptr;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (platform::isWayOut(button) && button->isVisible() && button->isEnabled())
            wayOut = button;
    }
    if (!wayOut)
        return {};
    const QVariant before = c.field->value();
    tests::dialogs().take();
    wayOut->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const QStringList told = tests::dialogs().takeTexts();
    const QString what = u"\"%1\" %2, deixada a célula por \"%3\""_s.arg(input, wayName(way), wayOut->text());
    if (!told.isEmpty())
        return u"%1: a saída foi barrada: %2"_s.arg(what, told.join(u" | "_s));
    if (openEditor() == editor)
        return u"%1: o foco voltou à célula"_s.arg(what);
    if (c.field->value() != before)
        return u"%1: a linha guardou %2"_s.arg(what, c.field->value().toString());
    return {};
}

// What is wrong after `input` went into the cell by `way` and Enter was
// pressed; empty when nothing is.
QString judge(FigureCell &c, QLineEdit *editor, const QString &input, Way way, const QVariant &before, bool beeped)
{
    const QString shown = editor->text();
    const bool typed = way == Way::F2Keys || way == Way::KeyOpens;
    // Typed, the keys go through the cell's filter as a figure field's do.
    const QString expected = typed ? figurekeys::typedByKeys(input, c.rule.mark) : input;
    if (shown != expected)
        return u"\"%1\" %2 ficou \"%3\""_s.arg(input, wayName(way), shown);
    // Keys that left nothing are no figure to judge.
    if (shown.isEmpty())
        return {};
    tests::dialogs().take();
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key's handling is done.
    QCoreApplication::processEvents();
    const QStringList told = tests::dialogs().takeTexts();
    const QString refusal = platform::typedNumberError(shown, c.rule);
    const QVariant kept = c.field->value();
    // What the row took, held against the figure a person means.
    const bool took = told.isEmpty() && !kept.isNull();
    if (QString wrong = underone::fault(input, c.rule.decimals, took ? std::optional(kept.toDouble()) : std::nullopt);
        !wrong.isEmpty())
        return u"%1 %2"_s.arg(wrong, wayName(way));
    if (typed) {
        if (QString wrong = figurekeys::fault(input, c.rule.mark, c.rule.decimals, c.rule.largest, shown, beeped,
                                              took ? std::optional(kept.toDouble()) : std::nullopt);
            !wrong.isEmpty())
            return u"%1 (%2)"_s.arg(wrong, wayName(way));
    }
    if (!refusal.isEmpty()) {
        if (!told.contains(refusal))
            return u"\"%1\" %2: a recusa \"%3\" não foi dita (%4)"_s.arg(input, wayName(way), refusal,
                                                                       told.join(u" | "_s));
        if (kept != before)
            return u"\"%1\" %2: recusado, mas a linha guardou %3"_s.arg(input, wayName(way), kept.toString());
        if (openEditor() != editor || editor->text() != shown)
            return u"\"%1\" %2: a recusa jogou fora o que se digitou"_s.arg(input, wayName(way));
        return leftForWayOut(c, editor, input, way);
    }
    if (!told.isEmpty())
        return u"\"%1\" %2: aceito, mas se disse: %3"_s.arg(input, wayName(way), told.join(u" | "_s));
    const double reading = platform::StrToFloat(*platform::typedNumberText(shown, c.rule.mark), u',');
    if (kept.isNull() || std::fabs(kept.toDouble() - reading) > 1e-9)
        return u"\"%1\" %2: a linha guardou %3, a leitura é %4"_s.arg(input, wayName(way), kept.toString(),
                                                                    platform::FloatToStr(reading));
    return {};
}

} // namespace

class TestGridFigures : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyFigureCell_data();
    void everyFigureCell();

private:
    QStringList m_found;
};

void TestGridFigures::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The outgoing invoice the windows are handed (demorows.h), with a line
    // whose every figure is filled.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, "
                u"vlprod, vlnota) values (1, 1, '1', 'A', '2026-03-12', 1, '5102', 30, 30)"_s);
    tests::exec(u"insert into nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, codcli, und, "
                u"prvenda, aliqicms, bsicms, vlicms, qtsaida, qtsaiger, aliqipi, bsipi, vlipi, vltotalnf, "
                u"vltotalnfger, aliqdesc, AliqPIS, VlBasePIS, VlPIS, AliqCofins, VlBaseCofins, VlCofins, "
                u"CustoContabil) values (1, 1, 1, 1, 1, 'UN', 10, 17, 30, 5.1, 3, 3, 0, 0, 0, 30, 30, 0, "
                u"1.65, 30, 0.5, 7.6, 30, 2.28, 21)"_s);
}

// What the sweep found, for the person who reads the log.
void TestGridFigures::cleanupTestCase()
{
    qInfo("células de número encontradas: %lld", qsizetype(m_found.size()));
    for (const QString &cell : std::as_const(m_found))
        qInfo("  %s", qPrintable(cell));
}

void TestGridFigures::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
}

void TestGridFigures::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestGridFigures::everyFigureCell_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestGridFigures::everyFigureCell()
{
    QFETCH(QString, name);
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    QVERIFY(window);
    handOff(window.get());
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QStringList faults;
    QList<FigureCell> cells;
    for (platform::DBGrid *grid : window->findChildren<platform::DBGrid *>()) {
        platform::DatasetModel *model = grid->datasetModel();
        if (!model || !model->isEditable() || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        platform::Query *query = model->query();
        const QString gridWhere = name + u'/' + grid->objectName();
        QList<FigureCell> found;
        for (int column = 0; column < model->columnCount(); ++column) {
            const int fieldIndex = model->fieldIndex(column);
            if (fieldIndex < 0 || model->columns().value(column).readOnly)
                continue;
            platform::Field &field = query->fieldAt(fieldIndex);
            if (!field.isNumeric())
                continue;
            FigureCell c{grid, column, &field, {}, gridWhere + u'/' + field.fieldName()};
            // A whole number column without a rule of its own is a code.
            if (const std::optional<platform::TypedNumber> rule = field.typedNumber())
                c.rule = *rule;
            else if (field.isFloat()) {
                faults << u"%1: coluna de número sem regra de leitura (setTypedNumber ou formato)"_s.arg(c.where);
                continue;
            } else
                continue;
            if (c.rule.negative != kSigned.contains(c.where))
                faults << u"%1: %2 sinal"_s.arg(c.where, c.rule.negative ? u"aceita"_s : u"recusa"_s);
            m_found << u"%1 (%2 casas%3)"_s.arg(c.where).arg(c.rule.decimals)
                           .arg(c.rule.negative ? u", com sinal"_s : QString());
            found << c;
        }
        if (found.isEmpty())
            continue;
        // A grid with no row is no place to type: the test gives its window one.
        if (model->rowCount() == 0) {
            faults << u"%1: a grade abriu sem linhas onde digitar"_s.arg(gridWhere);
            continue;
        }
        if (!grid->isEnabled()) {
            faults << u"%1: a grade abriu fechada à digitação"_s.arg(gridWhere);
            continue;
        }
        tests::reveal(grid);
        cells << found;
    }
    for (FigureCell &c : cells) {
        platform::Query *query = c.grid->dataset();
        for (const QString &input : kInputs) {
            for (const Way way : {Way::F2Keys, Way::KeyOpens, Way::DoubleClickCtrlV, Way::Menu}) {
                try {
                    if (query->Editing())
                        query->Cancel();
                    query->setRecNo(1);
                    const QVariant before = c.field->value();
                    const unsigned long long beeps = platform::beepsGiven();
                    QLineEdit *editor = enter(c, input, way);
                    if (!editor)
                        continue;
                    const bool beeped = platform::beepsGiven() != beeps;
                    if (const QString wrong = judge(c, editor, input, way, before, beeped); !wrong.isEmpty())
                        faults << c.where + u": "_s + wrong;
                } catch (const std::exception &e) {
                    faults << u"%1: \"%2\" %3: %4"_s.arg(c.where, input, wayName(way), QString::fromUtf8(e.what()));
                }
                // An editor still open is given up, as Esc does.
                if (QLineEdit *left = c.grid->viewport()->findChild<QLineEdit *>(); left && left->isVisible())
                    QTest::keyClick(left, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        }
        if (query->Editing())
            query->Cancel();
    }
    window->close();
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestGridFigures)

#include "tst_gridfigures.moc"
