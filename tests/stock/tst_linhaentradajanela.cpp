// The line fields of the goods receipt window reach the line as typed: each
// rate into its own figure and column, the line freight into the line total
// only when the document carries freight, into the cost always.
#include "tests/stock/receiptcase.h"

#include "platform/radiogroup.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

class TestLinhaEntradaJanela : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    void taxasDaLinhaDigitadas_data();
    void taxasDaLinhaDigitadas();
};

// Two at 100,00 with every rate typed, each a different one: discount 4,
// freight 5, IPI 6, substitution 20, PIS 1, COFINS 3, advance 7, rate
// difference 2, ICMS 17. Per unit: D 4, F 5, I 6, S 20 on a base of 100,
// advance 7, difference 2; PIS and COFINS on 100 + 5 + 20 + 6 - 4 = 127:
// 1,27 and 3,81. The cost 100 - 4 + 6 + 20 + 7 + 2 + 5 - 5,08 = 130,92. The
// total 2 x (100 - 4 + 6 + 20) = 244, with the freight 2 x 127 = 254.
void TestLinhaEntradaJanela::taxasDaLinhaDigitadas_data()
{
    QTest::addColumn<QString>("documentFreight"); // the header's "Frete:"
    QTest::addColumn<QString>("total");
    QTest::newRow("documento_sem_frete") << u"0"_s << u"244"_s;
    QTest::newRow("documento_com_frete") << u"10"_s << u"254"_s;
}

void TestLinhaEntradaJanela::taxasDaLinhaDigitadas()
{
    QFETCH(QString, documentFreight);
    QFETCH(QString, total);
    TfrmEntMercadoria w;
    receiptfixture::typeHeader(w);
    type(w.edtVlFrete, documentFreight);
    type(w.edtCodProd, u"1"_s);
    w.edtCodProdExit();
    const QList<std::pair<QLineEdit *, QString>> fields{
        {w.edtQt, u"2"_s},    {w.edtPrUnit, u"100"_s}, {w.edtDesc, u"4"_s},    {w.edtFrete, u"5"_s},
        {w.edtIpi, u"6"_s},   {w.edtSubst, u"20"_s},   {w.edtPis, u"1"_s},     {w.edtCofins, u"3"_s},
        {w.edtAntecip, u"7"_s}, {w.edtDifAliq, u"2"_s}, {w.edtIcms, u"17"_s}};
    for (const auto &[edit, text] : fields)
        type(edit, text);
    QVERIFY(w.btnAdicionaItem->isEnabled());
    w.btnAdicionaItem->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select concat_ws('|', qtent + 0, prcompra + 0, aliqdesc + 0, vldesc + 0, "
                           "aliqicms + 0, bsicms + 0, aliqipi + 0, vlipi + 0, bsipi + 0, vlfreteent + 0, "
                           "aliqst + 0, vlst + 0, bs_st + 0, aliqpis + 0, vlpis + 0, BasePis + 0, "
                           "AliqCofins + 0, VlCofins + 0, BaseCofins + 0, AliqAntecip + 0, VlAntecip + 0, "
                           "DiferencialAliq + 0, VlDiferencialAliq + 0, round(vlcustocont, 4) + 0e0, "
                           "round(vltotalnf, 4) + 0e0) from nfentradasitens"_s)
                 .toString(),
             u"2|100|4|4|17|100|6|6|100|5|20|20|100|1|1.27|127|3|3.81|127|7|7|2|2|130.92|"_s + total);
}

TARVELO_TEST_MAIN(TestLinhaEntradaJanela)
#include "tst_linhaentradajanela.moc"
