#pragma once

#include "platform/numbers/money.h"

#include <QString>

namespace platform {

// An amount of money in Brazilian Portuguese words, in lower case, rounded to
// the cent (half away from zero): "um real", "um centavo", "mil duzentos e
// trinta e quatro reais e cinquenta centavos", "um milhão de reais", "dois
// milhões e quinhentos mil reais", "zero reais". "e" joins the last group when
// it is below one hundred or a round hundred ("mil e cem", "mil cento e um");
// whole millions and above take "de reais". A negative amount begins with
// "menos".
QString amountInWords(Money amount);
QString amountInWords(double amount);

} // namespace platform
