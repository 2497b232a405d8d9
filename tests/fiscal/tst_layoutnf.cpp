#include "tests/support/widgets.h"

#include "fiscal/layout/tfrmlayoutnf.h"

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
};

namespace {

QString layouts()
{
    return tests::scalar(u"select group_concat(concat_ws('|', CodLayout, Descricao, LinNome, ColNome, TamNome, "
                         u"LinNumero, QtdeItens) order by CodLayout separator ' / ') from cadlayoutnf"_s)
        .toString();
}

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

TARVELO_TEST_MAIN(TestLayoutNF)
#include "tst_layoutnf.moc"
