/*
 * Reads the Mecaf printer's reply, waiting while it is still being prepared, and picks single bits
 * out of its 40-character status text.
 */
#include "fiscal/ecf_mecaf.h"

#include "devices/mecaf_schalter.h"

#include "platform/clock.h"

QString LeRetornoMecaf(int& codigo)
{
    QString buffer(2000, ' ');
    // Gives up after 40 tries, about 40 seconds, and then codigo is still -97.
    for (int tentativa = 0; tentativa < 40; ++tentativa) {
        codigo = kvt::devices::mecaf::ObtemRetorno(buffer);
        if (codigo != -97) break;
        kvt::clock::wait(1000);   // the printer is still preparing its reply
    }
    return buffer;
}

QString RetornoMecaf(int& codigo)
{
    QString r;
    if (codigo == 0) r = LeRetornoMecaf(codigo);
    return r.leftJustified(2000).left(2000);
}

bool BitDoStatusMecaf(const QString& status, int n)
{
    if (status.size() < 40 || n < 1 || n > 40) return false;
    QString junto;
    // Each group of eight is turned round, so n = 1 reads status[7], n = 8 status[0] and n = 9
    // status[15].
    for (int g = 0; g < 5; ++g) {
        QString grupo = status.mid(g * 8, 8);
        std::reverse(grupo.begin(), grupo.end());
        junto += grupo;
    }
    return junto[n - 1] == '1';
}

bool BitStatusMecaf(int n)
{
    QString status(40, ' ');
    if (kvt::devices::mecaf::TransStatus(0, status) != 0) return false;
    return BitDoStatusMecaf(status, n);
}
