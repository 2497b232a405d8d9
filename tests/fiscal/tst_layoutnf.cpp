#include "tests/support/widgets.h"

#include "fiscal/layout/tfrmlayoutnf.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

// The register of the invoice forms' layouts: the row shown is always being
// edited and "Sair" saves it.
class TestLayoutNF : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emptyRegisterGetsItsFirstLayout();
    void newLayoutAndChoosingAnother();
    void refusedWriteStopsTheMove_data();
    void refusedWriteStopsTheMove();
    void leavingWithARefusedFigureAsks_data();
    void leavingWithARefusedFigureAsks();
};

namespace {

QString layouts()
{
    return tests::scalar(u"select group_concat(concat_ws('|', CodLayout, Descricao, LinNome, ColNome, TamNome, "
                         u"LinNumero, QtdeItens) order by CodLayout separator ' / ') from cadlayoutnf"_s)
        .toString();
}

// The window on screen and active, as a person has it, the first layout's
// "Nome do Cliente" line and column typed in by keys; the line's edit.
QLineEdit *showAndType(TfrmLayoutNF &w, const QString &line)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        QTest::qFail("janela não ativa", __FILE__, __LINE__);
    QLineEdit *lineEdit = w.edit(u"LinNome"_s);
    for (const auto &[edit, text] : {std::pair{w.edit(u"ColNome"_s), u"12"_s}, std::pair{lineEdit, line}}) {
        QTest::mouseClick(edit, Qt::LeftButton);
        type(edit, text);
    }
    return lineEdit;
}

const QString kLeaveUnsaved = u"As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s;

} // namespace

void TestLayoutNF::init()
{
    TestCase::init();
    tests::truncate({u"cadlayoutnf"_s});
}

void TestLayoutNF::emptyRegisterGetsItsFirstLayout()
{
    {
        TfrmLayoutNF w;
        QCOMPARE(layouts(), u"1|NOTA DE VENDA"_s);
        QCOMPARE(w.lblCodLayout->text(), u"1"_s);
        QCOMPARE(w.pgcLayout->currentIndex(), 0);
        QCOMPARE(w.pgcLayout->count(), 4);
        type(w.edit(u"LinNome"_s), u"6"_s);
        type(w.edit(u"ColNome"_s), u"12"_s);
        type(w.edit(u"TamNome"_s), u"40"_s);
        type(w.edit(u"QtdeItens"_s), u"18"_s);
        // The house number's second pair on the last tab is the same place.
        type(w.edit(u"LinNumero2"_s), u"9"_s);
        QCOMPARE(w.edit(u"LinNumero"_s)->text(), u"9"_s);
        w.btnSair->click();
    }
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|6|12|40|9|18"_s);
    // Opened again, the first layout is shown: no second one is made.
    TfrmLayoutNF w;
    QCOMPARE(w.edit(u"TamNome"_s)->text(), u"40"_s);
    w.btnSair->click();
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|6|12|40|9|18"_s);
}

void TestLayoutNF::newLayoutAndChoosingAnother()
{
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, LinNome) values (1, 'NOTA DE VENDA', 6)"_s);
    TfrmLayoutNF w;
    tests::dialogs().answer(Button::No);
    w.btnNovo->click();
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|6"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnNovo->click();
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].text, u"Deseja criar um novo Layout?"_s);
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|6 / 2|NOVO 16/03/2026 10:30:00"_s);
    QCOMPARE(w.lblCodLayout->text(), u"2"_s);
    QVERIFY(w.edit(u"LinNome"_s)->text().isEmpty());
    type(w.edit(u"LinNome"_s), u"3"_s);
    // Choosing another layout saves the one shown and edits the chosen one.
    QVERIFY(chooseItem(w.cbxLayouts, u"NOTA DE VENDA"_s));
    QCOMPARE(w.lblCodLayout->text(), u"1"_s);
    QCOMPARE(w.edit(u"LinNome"_s)->text(), u"6"_s);
    type(w.edit(u"LinNome"_s), u"7"_s);
    w.btnSair->click();
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|7 / 2|NOVO 16/03/2026 10:30:00|3"_s);
}

// A layout that cannot be written (here another workstation changed it
// meanwhile) stops the move to another layout and "Novo" where they stand:
// the refusal told, the layout still shown and edited with all that was
// typed, nothing of it and no new layout written. "Sair" then asks before
// giving it up, naming what the other workstation changed under the typing.
void TestLayoutNF::refusedWriteStopsTheMove_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("outro_layout") << u"escolher"_s;
    QTest::newRow("novo") << u"novo"_s;
}

void TestLayoutNF::refusedWriteStopsTheMove()
{
    QFETCH(QString, move);
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, LinNome) values "
                u"(1, 'NOTA DE VENDA', 6), (2, 'SERVICO', 4)"_s);
    // Server errors are told as the main window tells them.
    platform::Connection &connection = tests::TestDatabase::connection();
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    const auto unhooked = qScopeGuard([&] { connection.onError = nullptr; });
    TfrmLayoutNF w;
    QLineEdit *line = showAndType(w, u"7"_s);
    tests::exec(u"update cadlayoutnf set LinNome = 5 where CodLayout = 1"_s);
    const QString changed = u"O registro foi alterado por outro usuário; nada foi gravado. Onde foi digitado, outra "
                            u"estação também mudou: Nome do Cliente de 6 para 5. A tela já mostra o registro como "
                            u"está agora, com o que foi digitado."_s;
    if (move == u"escolher") {
        tests::dialogs().answer(Button::Ok);
        QVERIFY(chooseItem(w.cbxLayouts, u"SERVICO"_s));
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{changed});
    } else {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja criar um novo Layout?"_s, changed}));
    }
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|5 / 2|SERVICO|4"_s);
    QCOMPARE(w.lblCodLayout->text(), u"1"_s);
    QCOMPARE(w.cbxLayouts->currentText(), u"NOTA DE VENDA"_s);
    QCOMPARE(w.edtDescricao->text(), u"NOTA DE VENDA"_s);
    QCOMPARE(line->text(), u"7"_s);
    QCOMPARE(w.edit(u"ColNome"_s)->text(), u"12"_s);
    QVERIFY(w.qryLayout->Editing());
    // The row was read again under the typing: "Sair" writes what the
    // window shows, the line typed over the other desk's, which was told.
    tests::dialogs().setLenient(true);
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    const QStringList told = tests::dialogs().takeTexts();
    tests::dialogs().setLenient(false);
    QVERIFY2(!w.isVisible(), qPrintable(told.join(u" / "_s)));
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|7|12 / 2|SERVICO|4"_s);
}

// No check of a typed field keeps the user in the window, nor lets it drop
// the layout unasked: "Sair", Esc and the close box tell the refusal and ask.
// "Sim" leaves with nothing of the layout written; "Não" stays with what was
// typed, to mend and save.
void TestLayoutNF::leavingWithARefusedFigureAsks_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("leave");
    QTest::newRow("sair_sim") << u"sair"_s << true;
    QTest::newRow("sair_nao") << u"sair"_s << false;
    QTest::newRow("fechar_sim") << u"fechar"_s << true;
    QTest::newRow("fechar_nao") << u"fechar"_s << false;
    QTest::newRow("esc_nao") << u"esc"_s << false;
}

void TestLayoutNF::leavingWithARefusedFigureAsks()
{
    QFETCH(QString, way);
    QFETCH(bool, leave);
    tests::exec(u"insert into cadlayoutnf (CodLayout, Descricao, LinNome) values (1, 'NOTA DE VENDA', 6)"_s);
    TfrmLayoutNF w;
    QLineEdit *line = showAndType(w, u"1,5"_s);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(leave ? Button::Yes : Button::No);
    if (way == u"sair")
        QTest::mouseClick(w.btnSair, Qt::LeftButton);
    else if (way == u"esc")
        QTest::keyClick(line, Qt::Key_Escape);
    else
        closeByWindowManager(&w);
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].text.contains(u"1,5"_s), qPrintable(told[0].text));
    QCOMPARE(told[1].text, kLeaveUnsaved);
    QCOMPARE(told[1].buttons, Button::Yes | Button::No);
    QCOMPARE(told[1].defaultButton, Button::No);
    QCOMPARE(w.isVisible(), !leave);
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|6"_s);
    if (leave)
        return;
    QCOMPARE(QApplication::focusWidget(), line);
    QCOMPARE(w.edit(u"ColNome"_s)->text(), u"12"_s);
    type(line, u"7"_s);
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(layouts(), u"1|NOTA DE VENDA|7|12"_s);
}

TARVELO_TEST_MAIN(TestLayoutNF)
#include "tst_layoutnf.moc"
