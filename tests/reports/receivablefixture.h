#pragma once

// The registers the receivables report tests share: customers 10 JOAO (CPF),
// 11 MARIA (a CPF of only its mask's punctuation, so her CNPJ shows) and 12
// PEDRO; employees 3 ANA (nickname ANINHA) and 4 BETO; suppliers 4
// FORNECEDOR X and 5 ZETA; the bank list's 1 BANCO DO BRASIL and 341 ITAU;
// species 1 DINHEIRO, 2 CHEQUE, 3 DUPLICATA, 5 VISA and 6 MASTER (cards).

#include "app/logincontext.h"
#include "platform/print/preview.h"
#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QRegularExpression>
#include <QDialog>
#include <QStringList>
#include <QVariantMap>

namespace receivablefixture {

inline void registers()
{
    tests::truncate({QStringLiteral("contasreceber"), QStringLiteral("contaspagar"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadfornec"), QStringLiteral("bancos"),
                     QStringLiteral("custodia"), QStringLiteral("deposito"), QStringLiteral("pagtitulo"),
                     QStringLiteral("pagtitulocred"), QStringLiteral("cadmoeda")});
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cpf, cnpj) values "
                               "(10, 'JOAO', '111.222.333-44', null), "
                               "(11, 'MARIA', '   .   .   -  ', '12.345.678/0001-99'), "
                               "(12, 'PEDRO', '555.666.777-88', null)"));
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, apelido) values (3, 'ANA', 'ANINHA'), "
                               "(4, 'BETO', null)"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia) values "
                               "(4, 'FORNECEDOR X', 'X LTDA'), (5, 'ZETA', 'Z')"));
    tests::exec(QStringLiteral("insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU')"));
    tests::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                               "(2, 'CHEQUE', 'CH'), (3, 'DUPLICATA', 'DS'), (5, 'VISA', 'CC'), "
                               "(6, 'MASTER', 'CC')"));
}

// A receivable title with the columns given; returns its key. A code its
// register does not have is one whose row was deleted after the title was
// written.
inline qint64 title(const QVariantMap &columns)
{
    using tests::Register;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const auto column = [&](const char *name) { return columns.value(QString::fromLatin1(name)); };
    // The species a title was created in is kept as text: one written as
    // free text (an older company's rows) names no species at all.
    static const QRegularExpression code(QStringLiteral("^[0-9]*$"));
    const QString original = column("moedaorig").toString().trimmed();
    const bool freeText = !code.match(original).hasMatch();
    const auto write = [&] {
        tests::writtenBeforeGone(
            {{Register::Customer, column("codcli")}, {Register::Employee, column("codfunc")},
             {Register::Employee, column("CodVendedor")}, {Register::Account, column("codconta")},
             {Register::CashBox, column("codbanco")}, {Register::CashBox, column("codcaixa")},
             {Register::Bank, column("numbanco")}, {Register::Species, column("moeda")},
             {Register::Species, freeText ? QVariant() : QVariant(original)}},
            [&] {
                tests::exec(QStringLiteral("insert into contasreceber (%1) values (%2)")
                                .arg(columns.keys().join(u", "), marks.join(u", ")),
                            columns.values());
            });
    };
    if (freeText)
        tests::writtenBeforeTheChecks(QStringLiteral("contasreceber"), write);
    else
        write();
    return tests::scalar(QStringLiteral("select max(codrec) from contasreceber")).toLongLong();
}

inline QDate day(int d, int month = 3)
{
    return QDate(2026, month, d);
}

// The texts of the graphical report the action previews, in drawing order.
inline QStringList reportTexts(const std::function<void()> &print)
{
    QStringList texts;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        if (const platform::ReportDocument *document = static_cast<platform::PrintPreview *>(d)->document())
            texts = document->allTexts();
        return 0;
    });
    print();
    return texts;
}

} // namespace receivablefixture
