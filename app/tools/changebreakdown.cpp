/*
 * Splits an amount greedily: it is turned into whole centavos, then each piece, from the largest
 * down, takes as many as fit and leaves the rest to the smaller ones. The function keeps no state
 * beyond the constant table.
 */
#include "app/tools/changebreakdown.h"

namespace {

// The table must stay in descending order and end with the 1 centavo piece, which brings the
// remainder to zero.
struct Piece
{
    qint64 centavos;
    bool note;
    const char *words;
};

// The notes and coins in circulation, largest first.
constexpr Piece kPieces[] = {
    {20000, true, "duzentos reais"},   {10000, true, "cem reais"},
    {5000, true, "cinquenta reais"},   {2000, true, "vinte reais"},
    {1000, true, "dez reais"},         {500, true, "cinco reais"},
    {200, true, "dois reais"},         {100, false, "um real"},
    {50, false, "cinquenta centavos"}, {25, false, "vinte e cinco centavos"},
    {10, false, "dez centavos"},       {5, false, "cinco centavos"},
    {1, false, "um centavo"},
};

} // namespace

ChangeBreakdown breakDownChange(platform::Money change)
{
    ChangeBreakdown result;
    if (change <= platform::Money())
        return result;
    constexpr qint64 perCentavo = platform::Money::Scale / 100;
    qint64 centavos = change.raw() / perCentavo;
    result.valid = change.raw() % perCentavo == 0;
    // For 87,35 the 8735 centavos give one each of 50, 20, 10, 5 and 2 reais, leaving 35, then one
    // coin of 25 and one of 10.
    for (const Piece &piece : kPieces) {
        const qint64 count = centavos / piece.centavos;
        if (count == 0)
            continue;
        centavos -= count * piece.centavos;
        const QString kind =
            piece.note ? (count == 1 ? QStringLiteral("nota") : QStringLiteral("notas"))
                       : (count == 1 ? QStringLiteral("moeda") : QStringLiteral("moedas"));
        result.lines << QStringLiteral("%1 %2 de %3")
                            .arg(QString::number(count), kind, QString::fromUtf8(piece.words));
    }
    return result;
}
