#include "tests/support/widgets.h"

#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "reports/sales/tfrmrelacaocomissao.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026: the window opens on 16/12/2025 to 16/03/2026.
void seed()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadfunc"_s});
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido) values (5, 'BRUNO COSTA', 'BB'), "
                u"(6, 'ANA MARIA', null)"_s);
    // numped, billed, taken, counted in statistics
    tests::exec(u"insert into pedido (numped, dtfatura, dtpedido, Estatistica, codfunc) values "
                u"(1, '2026-03-10', '2026-03-10', 'S', 5), (2, '2025-12-16', '2025-11-01', 'N', 6), "
                u"(3, '2025-12-15', '2026-01-10', 'S', 5), (4, null, '2026-03-01', 'S', 5), "
                u"(5, '2026-03-16', '2026-03-16', 'S', 6)"_s);
    // The lines' salesperson counts, paid or not; 9 is no employee (deleted
    // after its line was written).
    tests::writtenBeforeGone({{tests::Register::Employee, 9}}, [] {
        tests::exec(u"insert into pedidoitens (numped, codfunc, vlcomissao, dtpagcomissao) values "
                    u"(1, 5, 3.00, null), (1, 5, 4.25, '2026-03-12'), (1, 6, 1.25, null), "
                    u"(1, 9, 50, null), (2, 6, 2.00, null), (3, 5, 80, null), (4, 5, 70, null), "
                    u"(5, 6, 2.00, '2026-03-16')"_s);
    });
}

} // namespace

class tst_RelacaoComissao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensEmptyAndSearchesTheBilledLines();
    void printsWhatTheScreenShows();
};

void tst_RelacaoComissao::init()
{
    TestCase::init();
    seed();
}

void tst_RelacaoComissao::opensEmptyAndSearchesTheBilledLines()
{
    TfrmRelacaoComissao w;
    QCOMPARE(w.dt1->typed(), u"16/12/2025"_s);
    QCOMPARE(w.dt2->typed(), u"16/03/2026"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList());
    QCOMPARE(w.lblTotal->text(), QString());
    w.btnPesquisar->click();
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Código"_s, u"Funcionário"_s, u"Valor"_s}));
    // Billed in the period by billing date (both ends), whatever the order
    // date, the statistics or the payment; not the unbilled order nor the
    // line of no employee.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"6|ANA MARIA|5,25"_s, u"5|BRUNO COSTA|7,25"_s}));
    QCOMPARE(w.lblTotal->text(), u"R$ 12,50"_s);
    w.dt1->setText(u"15/12/2025"_s);
    w.btnPesquisar->click();
    QCOMPARE(w.lblTotal->text(), u"R$ 92,50"_s);
}

void tst_RelacaoComissao::printsWhatTheScreenShows()
{
    TfrmRelacaoComissao w;
    w.dt1->setText(u"01/03/2026"_s);
    QStringList texts;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    w.btnImprimir->click(); // searches the period on the screen first
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"6|ANA MARIA|3,25"_s, u"5|BRUNO COSTA|7,25"_s}));
    QCOMPARE(texts, (QStringList{u"Relação de Comissão"_s, u"Código"_s, u"Funcionário"_s, u"Valor"_s,
                                 u"6"_s, u"ANA MARIA"_s, u"3,25"_s, u"5"_s, u"BRUNO COSTA"_s, u"7,25"_s,
                                 u"Total:"_s, u"10,50"_s}));
}

TARVELO_TEST_MAIN(tst_RelacaoComissao)
#include "tst_relacaocomissao.moc"
