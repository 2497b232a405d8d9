/*
 * Tests the cost sheet's arithmetic without a window or a database. A case names only the figures
 * it types and expects; sheetOf turns the typed ones into a Sheet, one of three calculations runs
 * on it, and shownOf turns the result back into display text for comparison. Both helpers go
 * through costsheet::columns(), which ties a column's name to its member and its number of
 * decimals. Separate cases cover refused calculations and the cost of raw material.
 */
#include "platform/numbers/format.h"
#include "stock/costs/costsheet.h"
#include "tests/support/testsupport.h"

#include <QMap>

using costsheet::Sheet;
using platform::Money;

namespace {

using Figures = QMap<QString, QString>;

// Builds a sheet from figures keyed by column name; a column the case does not name keeps the
// value a new Sheet gives it. An unknown name aborts the run, since a misspelt column would
// otherwise drop its figure silently.
Sheet sheetOf(const Figures &typed)
{
    Sheet s;
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        bool found = false;
        for (const costsheet::Column &c : costsheet::columns()) {
            if (it.key() == QLatin1String(c.name)) {
                // The column holds a pointer to member, so the name found in the table selects the
                // field to write. The text uses a decimal comma, as in "1,65".
                s.*c.member = Money::parse(it.value());
                found = true;
            }
        }
        if (!found)
            qFatal("coluna desconhecida: %s", qPrintable(it.key()));
    }
    return s;
}

// The figures a case names, as the sheet shows them.
Figures shownOf(const Sheet &s, const Figures &wanted)
{
    // Only wanted columns are copied. A wanted name that no column has stays out of the result, so
    // the comparison with the expected map fails.
    Figures out;
    for (const costsheet::Column &c : costsheet::columns()) {
        const QString name = QString::fromLatin1(c.name);
        if (wanted.contains(name))
            out.insert(name, platform::FormatFloat(c.decimals == 3   ? u"0.000"_qs
                                                   : c.decimals == 4 ? u"0.00##"_qs
                                                                     : u"0.00"_qs,
                                                   s.*c.member));
    }
    return out;
}

// Selects the calculation: Custo forms the price from the margin, Margem finds the margin from the
// price, and MenorPreco works out the profit at the lowest price.
enum class Step { Custo, Margem, MenorPreco };

} // namespace

// The alias is needed here: the comma in QMap<QString, QString> would split the macro's argument
// in two. The declarations let both types serve as test data columns.
Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(Step)

class TestPlanilhaCustos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calculos_data();
    void calculos();
    void cargaDePercentuais();
    void recusasNaoMudamNada_data();
    void recusasNaoMudamNada();
    void materiaPrima_data();
    void materiaPrima();
};

// In the case with every tax, substitution, PIS and COFINS are taken on 112 (100 + 10 IPI + 2
// freight). Cost is 100 + 10 + 5 + 2 + 11,20 less the credits 12, 1, 1,85 and 8,51, which gives
// 104,84. The sale percentages add up to 41,53, so the zero-profit price is 104,84 / 0,5847 =
// 179,31, and with the margin of 20 the price is 104,84 / 0,3847 = 272,52.
void TestPlanilhaCustos::calculos_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<Figures>("typed");
    QTest::addColumn<Figures>("expected");

    // The margin is a share of the price, not a markup on cost: 10 / (1 - 0,30) = 14,29, where a
    // markup would give 13,00.
    QTest::newRow("margem_30_forma_o_preco")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"perlucro"_qs, u"30"_qs}}
        << Figures{{u"pcusto"_qs, u"10,00"_qs}, {u"punit"_qs, u"14,290"_qs},
                   {u"lucrozero"_qs, u"10,00"_qs}, {u"vllucro"_qs, u"4,29"_qs},
                   {u"prconcorrente"_qs, u"14,29"_qs}};
    // Every expense and credit of the purchase invoice, and every percentage
    // charged on the sale, at once.
    QTest::newRow("cada_imposto_frete_e_margem")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"100"_qs}, {u"perccredicms"_qs, u"12"_qs},
                   {u"percipi"_qs, u"10"_qs}, {u"per_icms_antec"_qs, u"5"_qs},
                   {u"percfrete"_qs, u"2"_qs}, {u"percredicmsfrete"_qs, u"50"_qs},
                   {u"percsubstituicao"_qs, u"10"_qs}, {u"perccredpiscofins"_qs, u"1,65"_qs},
                   {u"perccredcofins"_qs, u"7,6"_qs}, {u"perlucro"_qs, u"20"_qs},
                   {u"percdebicms"_qs, u"18"_qs}, {u"percdebpiscofins"_qs, u"1,65"_qs},
                   {u"percofins"_qs, u"7,6"_qs}, {u"perirpj"_qs, u"1,2"_qs},
                   {u"percsll"_qs, u"1,08"_qs}, {u"iss"_qs, u"2"_qs}, {u"percustoop"_qs, u"5"_qs},
                   {u"percomis"_qs, u"3"_qs}, {u"PerComissExt"_qs, u"2"_qs}}
        << Figures{{u"vlcredicms"_qs, u"12,00"_qs}, {u"vlipi"_qs, u"10,00"_qs},
                   {u"vl_icms_antec"_qs, u"5,00"_qs}, {u"vlfrete"_qs, u"2,00"_qs},
                   {u"vlcredicmsfrete"_qs, u"1,00"_qs}, {u"vlsubstituicao"_qs, u"11,20"_qs},
                   {u"vlBaseST"_qs, u"112,00"_qs}, {u"vlcredpiscofins"_qs, u"1,85"_qs},
                   {u"vlcredcofins"_qs, u"8,51"_qs}, {u"pcusto"_qs, u"104,84"_qs},
                   {u"PCustoCont"_qs, u"104,84"_qs}, {u"lucrozero"_qs, u"179,31"_qs},
                   {u"punit"_qs, u"272,520"_qs}, {u"vldebicms"_qs, u"49,05"_qs},
                   {u"vldebpiscofins"_qs, u"4,50"_qs}, {u"vlcofins"_qs, u"20,71"_qs},
                   {u"vlirpj"_qs, u"3,27"_qs}, {u"vlcsll"_qs, u"2,94"_qs}, {u"vliss"_qs, u"5,45"_qs},
                   {u"vlcustooperacional"_qs, u"13,63"_qs}, {u"vlcomissao"_qs, u"8,18"_qs},
                   {u"VlComissExt"_qs, u"5,45"_qs}, {u"vllucro"_qs, u"54,50"_qs}};
    // The 10 % difference also lowers the ICMS load, 18 x 0,90 = 16,2. The price is 10 / 0,838 =
    // 11,93, its ICMS is 1,93, and the competitor's price is 11,93 x 0,90 = 10,74.
    QTest::newRow("icms_sobre_o_preco_menos_o_concorrente")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percdebicms"_qs, u"18"_qs},
                   {u"percdifconcorrente"_qs, u"10"_qs}}
        << Figures{{u"punit"_qs, u"11,930"_qs}, {u"vldebicms"_qs, u"1,93"_qs},
                   {u"prconcorrente"_qs, u"10,74"_qs}, {u"lucrozero"_qs, u"11,93"_qs}};
    // A reference price above the purchase price becomes the base of pcusto, while PCustoCont
    // still starts from the purchase price of 10.
    QTest::newRow("preco_de_referencia_acima_da_compra")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"gerencial"_qs, u"12"_qs}}
        << Figures{{u"pcusto"_qs, u"12,00"_qs}, {u"PCustoCont"_qs, u"10,00"_qs}};
    // A reference below the purchase price does not lower the cost.
    QTest::newRow("preco_de_referencia_abaixo_da_compra")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"gerencial"_qs, u"8"_qs}}
        << Figures{{u"pcusto"_qs, u"10,00"_qs}, {u"PCustoCont"_qs, u"10,00"_qs}};
    // Production cost is 10 % of the reference, 5,00, although the cost itself starts from the
    // higher purchase price: 60 + 5 = 65.
    QTest::newRow("custo_de_producao_sobre_a_referencia")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"60"_qs}, {u"gerencial"_qs, u"50"_qs},
                   {u"PerCustoProducao"_qs, u"10"_qs}}
        << Figures{{u"VLCustoProducao"_qs, u"5,000"_qs}, {u"pcusto"_qs, u"65,00"_qs}};
    // The purchase figures keep the ten-thousandth: two of them make a cent.
    QTest::newRow("compra_e_frete_com_quatro_casas")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10,0049"_qs}, {u"vlfrete"_qs, u"0,0049"_qs}}
        << Figures{{u"pcompra"_qs, u"10,0049"_qs}, {u"vlfrete"_qs, u"0,0049"_qs}, {u"pcusto"_qs, u"10,01"_qs}};
    // With no percentage to work from, the typed freight must survive the calculation and enter
    // the cost.
    QTest::newRow("frete_digitado_sem_percentual_fica")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"vlfrete"_qs, u"3"_qs}}
        << Figures{{u"vlfrete"_qs, u"3,00"_qs}, {u"pcusto"_qs, u"13,00"_qs}};
    // A percentage replaces the typed freight: 0,5 % of 10 gives 0,05 in place of 3.
    QTest::newRow("frete_de_meio_por_cento_da_compra")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"10"_qs}, {u"vlfrete"_qs, u"3"_qs}, {u"percfrete"_qs, u"0,5"_qs}}
        << Figures{{u"vlfrete"_qs, u"0,05"_qs}, {u"pcusto"_qs, u"10,05"_qs}};
    QTest::newRow("percentual_negativo_nao_da_valor")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percipi"_qs, u"-5"_qs}}
        << Figures{{u"vlipi"_qs, u"0,00"_qs}, {u"pcusto"_qs, u"10,00"_qs}};
    // Margin and load together leave 1 - 0,90 - 0,10 = 0 to divide by, so no price can be formed
    // and the typed 20 stays. This is not refused, because the load alone still allows a
    // zero-profit price: 10 / 0,90 = 11,11.
    QTest::newRow("margem_mais_carga_100_mantem_o_preco")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"10"_qs}, {u"punit"_qs, u"20"_qs}, {u"perlucro"_qs, u"90"_qs},
                   {u"percomis"_qs, u"10"_qs}}
        << Figures{{u"punit"_qs, u"20,000"_qs}, {u"vlcomissao"_qs, u"2,00"_qs},
                   {u"lucrozero"_qs, u"11,11"_qs}, {u"vllucro"_qs, u"18,00"_qs}};

    // The price is formed again from the margin shown, even where the old
    // price came close to giving it (1428,57 gives 29,9992 %).
    QTest::newRow("preco_formado_de_novo_pela_margem")
        << Step::Custo
        << Figures{{u"pcompra"_qs, u"1000,01"_qs}, {u"punit"_qs, u"1428,57"_qs}, {u"perlucro"_qs, u"30"_qs}}
        << Figures{{u"punit"_qs, u"1428,590"_qs}, {u"prconcorrente"_qs, u"1428,59"_qs},
                   {u"vllucro"_qs, u"428,58"_qs}};
    // The opposite direction: 20 - 10 - 2 leaves a profit of 8, which is 40 % of the price.
    QTest::newRow("preco_20_com_comissao_10")
        << Step::Margem
        << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percomis"_qs, u"10"_qs}, {u"punit"_qs, u"20"_qs}}
        << Figures{{u"vlcomissao"_qs, u"2,00"_qs}, {u"perlucro"_qs, u"40,00"_qs},
                   {u"vllucro"_qs, u"8,00"_qs}, {u"prconcorrente"_qs, u"20,00"_qs},
                   {u"lucrozero"_qs, u"11,11"_qs}};
    // ICMS is charged on 90 % of the price, 18 % of 90 = 16,20, but the margin is still measured
    // against the full 100: 100 - 50 - 16,20 = 33,80.
    QTest::newRow("preco_com_icms_sobre_90_por_cento")
        << Step::Margem
        << Figures{{u"pcompra"_qs, u"50"_qs}, {u"punit"_qs, u"100"_qs}, {u"percdebicms"_qs, u"18"_qs},
                   {u"percdifconcorrente"_qs, u"10"_qs}}
        << Figures{{u"vldebicms"_qs, u"16,20"_qs}, {u"perlucro"_qs, u"33,80"_qs},
                   {u"prconcorrente"_qs, u"90,00"_qs}};
    // The freight stays as typed and the accounting cost as it was.
    QTest::newRow("margem_com_frete_digitado")
        << Step::Margem
        << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percfrete"_qs, u"5"_qs}, {u"vlfrete"_qs, u"1"_qs},
                   {u"punit"_qs, u"22"_qs}, {u"PCustoCont"_qs, u"7"_qs}, {u"vlBaseST"_qs, u"3"_qs}}
        << Figures{{u"vlfrete"_qs, u"1,00"_qs}, {u"pcusto"_qs, u"11,00"_qs},
                   {u"perlucro"_qs, u"50,00"_qs}, {u"PCustoCont"_qs, u"7,00"_qs},
                   {u"vlBaseST"_qs, u"3,00"_qs}};
    // A price below cost is a valid result, neither refused nor cut to zero: 8 - 10 = -2, and -2 /
    // 8 = -25 %.
    QTest::newRow("prejuizo_da_margem_negativa")
        << Step::Margem << Figures{{u"pcompra"_qs, u"10"_qs}, {u"punit"_qs, u"8"_qs}}
        << Figures{{u"perlucro"_qs, u"-25,00"_qs}, {u"vllucro"_qs, u"-2,00"_qs}};

    // The percentage is taken on the lowest price, not on punit: 2,50 / 12,50 = 20 %. In the case
    // after this one, 16 - 10 less 2 of ICMS and 1 of external commission on 20, less 1,60 of
    // commission on 16, leaves 1,40, or 8,75 % of 16.
    QTest::newRow("menor_preco_12_50")
        << Step::MenorPreco
        << Figures{{u"pcusto"_qs, u"10"_qs}, {u"punit"_qs, u"15"_qs}, {u"vlmenorpreco"_qs, u"12,5"_qs}}
        << Figures{{u"vllucromenpreco"_qs, u"2,50"_qs}, {u"perclucromenorpreco"_qs, u"20,00"_qs}};
    // Taxes and the external commission on the price shown, the rest on the
    // lowest price; the row keeps the amounts of its price.
    QTest::newRow("menor_preco_com_impostos_e_comissoes")
        << Step::MenorPreco
        << Figures{{u"pcusto"_qs, u"10"_qs}, {u"punit"_qs, u"20"_qs}, {u"vlmenorpreco"_qs, u"16"_qs},
                   {u"percdebicms"_qs, u"10"_qs}, {u"PerComissExt"_qs, u"5"_qs},
                   {u"percomis"_qs, u"10"_qs}, {u"vlcomissao"_qs, u"2"_qs}}
        << Figures{{u"vllucromenpreco"_qs, u"1,40"_qs}, {u"perclucromenorpreco"_qs, u"8,75"_qs},
                   {u"vlcomissao"_qs, u"2,00"_qs}};
}

void TestPlanilhaCustos::calculos()
{
    QFETCH(Step, step);
    QFETCH(Figures, typed);
    QFETCH(Figures, expected);
    const Sheet in = sheetOf(typed);
    const costsheet::Outcome out = step == Step::Custo    ? costsheet::recalculaCusto(in)
                                   : step == Step::Margem ? costsheet::recalculaMargem(in)
                                                          : costsheet::calculaLucroMenorPreco(in);
    QVERIFY(!out.refused);
    // Both sides are display text, so rounding and the number of decimals are tested too; columns
    // the case does not name are not checked.
    QCOMPARE(shownOf(out.sheet, expected), expected);
}

// The load uses the reduced ICMS: 18 less 10 % of itself is 16,2.
void TestPlanilhaCustos::cargaDePercentuais()
{
    const Sheet s = sheetOf({{u"percdebicms"_qs, u"18"_qs}, {u"percdifconcorrente"_qs, u"10"_qs}});
    QCOMPARE(costsheet::percentageLoad(s), Money::parse(u"16,2"_qs));
}

void TestPlanilhaCustos::recusasNaoMudamNada_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<Figures>("typed");

    // Commission and operating cost reach 100 on their own, so not even a zero-profit price
    // exists. IPI is typed as well because it would give vlipi 1,00 if a refused sheet came back
    // partly calculated.
    QTest::newRow("carga_100_sem_lucro_zero")
        << Step::Custo << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percomis"_qs, u"60"_qs},
                                  {u"percustoop"_qs, u"40"_qs}, {u"percipi"_qs, u"10"_qs}};
    QTest::newRow("carga_100_na_margem")
        << Step::Margem << Figures{{u"pcompra"_qs, u"10"_qs}, {u"punit"_qs, u"20"_qs},
                                   {u"percomis"_qs, u"100"_qs}};
    // The price is left out and stays zero, so a margin cannot be expressed as a share of it.
    QTest::newRow("preco_zero") << Step::Margem
                                << Figures{{u"pcompra"_qs, u"10"_qs}, {u"percipi"_qs, u"10"_qs}};
    // Here vlmenorpreco is the missing divisor; the shown price of 20 does not stand in for it.
    QTest::newRow("menor_preco_zero")
        << Step::MenorPreco << Figures{{u"pcusto"_qs, u"10"_qs}, {u"punit"_qs, u"20"_qs}};
}

// A division by zero is refused with a message and the sheet keeps its figures.
void TestPlanilhaCustos::recusasNaoMudamNada()
{
    QFETCH(Step, step);
    QFETCH(Figures, typed);
    const Sheet in = sheetOf(typed);
    const costsheet::Outcome out = step == Step::Custo    ? costsheet::recalculaCusto(in)
                                   : step == Step::Margem ? costsheet::recalculaMargem(in)
                                                          : costsheet::calculaLucroMenorPreco(in);
    QVERIFY(out.refused);
    QVERIFY(!out.message.isEmpty());
    // These figures would show a calculation that stopped halfway and still returned its working
    // copy. The message is only required to be non-empty, so its wording can change freely.
    QCOMPARE(out.sheet.vlipi, in.vlipi);
    QCOMPARE(out.sheet.pcusto, in.pcusto);
    QCOMPARE(out.sheet.perlucro, in.perlucro);
}

// Unlike the sheet's margin, this one is added on top of the cost: 100 + 10 + 5 = 115, and 20 % of
// 115 is 23, giving 138. As a share of the price it would give 143,75.
void TestPlanilhaCustos::materiaPrima_data()
{
    QTest::addColumn<QString>("margem");
    QTest::addColumn<QString>("custo");
    QTest::addColumn<QString>("valorMargem");
    QTest::newRow("sem_margem") << u"0"_qs << u"115,00"_qs << u"0,00"_qs;
    QTest::newRow("margem_20") << u"20"_qs << u"138,00"_qs << u"23,00"_qs;
}

void TestPlanilhaCustos::materiaPrima()
{
    QFETCH(QString, margem);
    QFETCH(QString, custo);
    QFETCH(QString, valorMargem);
    costsheet::RawMaterial m;
    m.prcompra = Money(100);
    m.percipi = Money(10);
    m.percfrete = Money(5);
    m.percmargem = Money::parse(margem);
    const costsheet::RawMaterial out = costsheet::rawMaterialCost(m);
    QCOMPARE(platform::FormatFloat(u"0.00"_qs, out.vlipi), u"10,00"_qs);
    QCOMPARE(platform::FormatFloat(u"0.00"_qs, out.vlfrete), u"5,00"_qs);
    QCOMPARE(platform::FormatFloat(u"0.00"_qs, out.pcusto), custo);
    QCOMPARE(platform::FormatFloat(u"0.00"_qs, out.vlmargem), valorMargem);
}

TARVELO_TEST_PLAIN(TestPlanilhaCustos)
#include "tst_planilhacustos.moc"
