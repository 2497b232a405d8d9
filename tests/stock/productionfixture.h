#pragma once

#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"

// A small workshop that makes tables in both production models. A table
// (MESA, 10) takes 1 top (TAMPO) and 4 legs (PE); a top takes 0,5 of wood
// (MADEIRA), a leg 0,25 of wood and 2 screws (PARAFUSO). A chair (CADEIRA,
// 11) has no bill. The new model keeps every level as a product row (tops 20,
// legs 21, wood 30, screws 31); the old one keeps tops and legs (1, 2) and
// wood and screws (1, 2) in their registers, the raw materials standing for
// products 30 and 31. Wood costs 2, screws 0,1; wood and screws hold 100 and
// 1000 of both stock figures.
namespace productionfixture {

inline void seed(const QString &newModel, const QString &includeStock)
{
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadmaterial"), QStringLiteral("cadmaterialprodi"),
                     QStringLiteral("cadmateriaprima"), QStringLiteral("cadprodinacabado"),
                     QStringLiteral("producao"), QStringLiteral("producaoitens"), QStringLiteral("extratoitens"),
                     QStringLiteral("cadempresa"), QStringLiteral("cadperfil"), QStringLiteral("cadusuario")});
    tests::seedCompany(1, QStringLiteral("MARCENARIA"));
    tests::seedProfile(1, QStringLiteral("PRODUCAO"));
    tests::seedUser(1, QStringLiteral("JOAO"), {});
    tests::exec(QStringLiteral("update cadparametos set UsaMontagemNova = ?, IncluiEstoque = ?"),
                {newModel, includeStock});
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, und, revenda, materiaprima, qtestoque, quota, custocont)
        values (10, 'MESA', 'UN', 'S', 'N', 0, 0, 0), (11, 'CADEIRA', 'UN', 'S', 'N', 3, 3, 7),
               (20, 'TAMPO', 'UN', 'S', 'I', 0, 0, 0), (21, 'PE', 'UN', 'S', 'I', 0, 0, 0),
               (30, 'MADEIRA', 'M2', 'S', 'S', 100, 100, 2), (31, 'PARAFUSO', 'UN', 'S', 'S', 1000, 1000, 0.1))"));
    // New model: bills over product rows.
    if (newModel == u"S") {
        tests::exec(QStringLiteral("insert into cadmaterial (codprod, codprodi, qt) values (10, 20, 1), (10, 21, 4)"));
        tests::exec(QStringLiteral(
            "insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (20, 30, 0.5), (21, 30, 0.25), "
            "(21, 31, 2)"));
    } else {
        tests::exec(QStringLiteral(
            "insert into cadprodinacabado (codprodi, descricao, unidade) values (1, 'TAMPO', 'UN'), (2, 'PE', 'UN')"));
        tests::exec(QStringLiteral(
            "insert into cadmateriaprima (codmateria, descricao, unidade, codprod) values (1, 'MADEIRA', 'M2', 30), "
            "(2, 'PARAFUSO', 'UN', 31)"));
        tests::exec(QStringLiteral("insert into cadmaterial (codprod, codprodi, qt) values (10, 1, 1), (10, 2, 4)"));
        tests::exec(QStringLiteral(
            "insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (1, 1, 0.5), (2, 1, 0.25), (2, 2, 2)"));
    }
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

inline void clear()
{
    CurrentLogin.clear();
    CurrentUserCode.clear();
}

// The physical stock a product starts the test with: its opening figure,
// which the movements the test makes are counted from, not a movement.
inline void openingStock(int codprod, double qtestoque)
{
    tests::exec(QStringLiteral("update cadprod set qtestoque = ? where codprod = ?"), {qtestoque, codprod});
}

// Physical stock, fiscal stock and average cost of a product.
inline QString stockOf(int codprod)
{
    QStringList figures;
    for (const char *column : {"qtestoque", "quota", "custocont"})
        figures << QString::number(
            tests::scalar(QStringLiteral("select %1 from cadprod where codprod = ?").arg(QLatin1String(column)),
                          {codprod})
                .toDouble(),
            'g', 10);
    return figures.join(u'|');
}

} // namespace productionfixture
