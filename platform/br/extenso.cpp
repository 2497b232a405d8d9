/*
 * Spells an amount of money in Portuguese. amountInWords rounds to the cent and hands a whole
 * count of cents to centsInWords, which splits off the centavos and picks singular or plural.
 * wholeNumber cuts the reais into groups of three digits and takes their words from group() and
 * the scale table. Past the rounding, all arithmetic is on integers.
 */
#include "platform/br/extenso.h"

#include <QStringList>

namespace platform {

namespace {

const char16_t *const units[] = {u"zero",   u"um",        u"dois",      u"três",    u"quatro",
                                 u"cinco",  u"seis",      u"sete",      u"oito",    u"nove",
                                 u"dez",    u"onze",      u"doze",      u"treze",   u"quatorze",
                                 u"quinze", u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};
// The first two entries only keep the index equal to the tens digit: below 20 the name comes from
// units.
const char16_t *const tens[] = {u"",          u"",         u"vinte",   u"trinta",  u"quarenta",
                                u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
const char16_t *const hundreds[] = {
    u"",           u"cento",      u"duzentos",   u"trezentos",  u"quatrocentos",
    u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};

// 1 to 999.
QString group(int n)
{
    // Only the exact hundred is "cem"; 101 goes on to "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (n >= 100)
        parts << QString::fromUtf16(hundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << QString::fromUtf16(tens[rest / 10]);
        if (rest % 10)
            parts << QString::fromUtf16(units[rest % 10]);
    } else if (rest > 0) {
        parts << QString::fromUtf16(units[rest]);
    }
    return parts.join(QStringLiteral(" e "));
}

struct Scale
{
    const char16_t *one;
    const char16_t *many;
};
// Index 0 is the units group; "mil" takes no "um" before it.
const Scale scales[] = {{u"", u""},
                        {u"mil", u"mil"},
                        {u"milhão", u"milhões"},
                        {u"bilhão", u"bilhões"},
                        {u"trilhão", u"trilhões"}}; // Money ends below a quadrillion

QString wholeNumber(qint64 n)
{
    if (n == 0)
        return QString::fromUtf16(units[0]);
    QList<int> groups; // from the units up
    // 1234567 gives 567, 234, 1. Zero would give an empty list, hence the return above.
    for (qint64 v = n; v > 0; v /= 1000)
        groups.append(int(v % 1000));

    QStringList words;
    int lastNonZero = 0; // index of the lowest group with a value
    // Ends within the list because n is above zero, so some group has a value.
    while (groups.at(lastNonZero) == 0)
        ++lastNonZero;
    // From the highest group down: 2500000 gives "dois milhões", then "e" and "quinhentos mil",
    // since the empty units group leaves the thousands as the last one spoken.
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        const int g = groups.at(i);
        if (g == 0)
            continue;
        QString text;
        if (i == 1 && g == 1)
            text = QString::fromUtf16(scales[1].one);
        else if (i == 0)
            text = group(g);
        else
            text = group(g) + u' ' + QString::fromUtf16(g == 1 ? scales[i].one : scales[i].many);
        // The last group joins with "e" when it is short ("mil e cem",
        // "dois mil e quinze"), not otherwise ("mil cento e um").
        if (!words.isEmpty() && i == lastNonZero && (g < 100 || g % 100 == 0))
            words << QStringLiteral("e");
        words << text;
    }
    return words.join(u' ');
}

QString centsInWords(qint64 cents)
{
    // The sign comes off first because / and % keep it: -150 would split into -1 and -50.
    if (cents < 0)
        return QStringLiteral("menos ") + centsInWords(-cents);
    const qint64 reais = cents / 100;
    const int centavos = int(cents % 100);

    QString text;
    // Zero reais are named only when there are no centavos either: 50 cents read "cinquenta
    // centavos", 0 reads "zero reais".
    if (reais > 0 || centavos == 0) {
        text = wholeNumber(reais);
        // Whole millions and above read "um milhão de reais".
        if (reais >= 1000000 && reais % 1000000 == 0)
            text += QStringLiteral(" de");
        text += reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    }
    if (centavos > 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" e ");
        text += group(centavos) +
                (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    return text;
}

} // namespace

QString amountInWords(Money amount)
{
    // raw() counts ten-thousandths, so once rounded to two places the division by 100 is exact:
    // 12.345 is 123450, rounds to 123500 and gives 1235 cents.
    return centsInWords(amount.roundTo(2, RoundingMode::HalfAwayFromZero).raw() / 100);
}

QString amountInWords(double amount)
{
    return amountInWords(Money::fromDouble(amount));
}

} // namespace platform
