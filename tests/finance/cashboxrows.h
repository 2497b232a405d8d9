#pragma once

#include <QString>
#include <QTest>

namespace cashboxrows {

// The rows of a test of money booked through the user's cash box, for the
// login MARIA: none, and 99, which the test deletes from the register; the
// columns "cashBox" and "told" (what the clerk is told).
inline void userCashBoxRows()
{
    QTest::addColumn<QString>("cashBox");
    QTest::addColumn<QString>("told");
    QTest::newRow("sem caixa") << QString()
                               << QStringLiteral("O usuário MARIA não tem caixa no cadastro de usuários: informe o "
                                                 "caixa dele e entre de novo no sistema. Nada foi gravado.");
    QTest::newRow("caixa sem cadastro")
        << QStringLiteral("99")
        << QStringLiteral("O caixa 99 do usuário MARIA não está no cadastro de caixas e bancos: corrija o caixa "
                          "dele no cadastro de usuários. Nada foi gravado.");
}

} // namespace cashboxrows
