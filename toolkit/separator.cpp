/*
 * Reads the system locale's decimal point and hands it to SetDecimalSeparator as one UTF-16 unit.
 */
#include "toolkit/separator.h"

#include "numtext/numtext.h"

#include <QLocale>

char16_t SeparatorFromLocaleText(const QString& decimalPoint) {
    // Empty, longer or surrogate decimal points fall back to '.'.
    if (decimalPoint.size() != 1 || decimalPoint.at(0).isSurrogate())
        return u'.';
    return decimalPoint.at(0).unicode();
}

void ReadDecimalSeparator() {
    SetDecimalSeparator(SeparatorFromLocaleText(QLocale::system().decimalPoint()));
}
