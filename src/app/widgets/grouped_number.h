#pragma once

#include <QString>

// A whole number with its thousands grouped the Italian way: 1048576 -> "1.048.576".
inline QString grouped_number(long long value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += u'.';
        }
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}
