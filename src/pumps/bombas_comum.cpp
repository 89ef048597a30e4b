/*
 * Formats dates and amounts as text, turns function keys into button clicks and matches a company
 * against a list in the ini file. The key routines change the caller's key code in place, which is
 * how the caller learns that a key was replaced or consumed. Nothing is kept between calls.
 */
#include "pumps/bombas_comum.h"

#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_variaveis_globais.h"

#include <QPushButton>
#include <QRegularExpression>

namespace kvt::pumps {

QString TextoData(const QDate& d) { return d.isValid() ? d.toString(kData) : QString(); }

QString TextoSimples(kvt::Currency v) { return Format(v, QStringLiteral("0.00")); }

void VirgulaDecimal(int& keyAscii)
{
    if (keyAscii == '.') keyAscii = ',';
}

void TeclaMovimento(int& keyCode, int shift, bool navegando, const BotoesMovimento& botoes)
{
    using namespace kvt::shell;
    QPushButton* b = nullptr;
    if (navegando) {
        switch (keyCode) {
        case vbKeyF2: b = botoes.novo; break;
        case vbKeyF3: b = botoes.alterar; break;
        // With a modifier held, F4 picks no button and its code stays as it was, so Alt+F4 can
        // still close the window.
        case vbKeyF4: b = shift == 0 ? botoes.excluir : nullptr; break;
        case vbKeyF5: b = botoes.pesquisa; break;
        case vbKeyF7: b = botoes.primeiro; break;
        case vbKeyF8: b = botoes.anterior; break;
        case vbKeyF9: b = botoes.proximo; break;
        case vbKeyF10: b = botoes.ultimo; break;
        default: break;
        }
    } else {
        if (keyCode == vbKeyF11) b = botoes.ok;
        if (keyCode == vbKeyF12) b = botoes.cancelar;
    }
    if (!b) return;
    // Only a key that found its button is consumed; the others keep their code.
    keyCode = 0;
    kvt::shell::clickByKey(b);
}


bool EmpresaListada(const QString& chave, int empresa, const QString& nomeEmpresa)
{
    const QString lista = LeIni(QStringLiteral("BOMBAS"), chave, gArquivoIni);
    const QString nome = nomeEmpresa.trimmed().toUpper();
    for (QString item : lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        item = item.trimmed().toUpper();
        if (item.isEmpty()) continue;
        bool numero = false;
        const int codigo = item.toInt(&numero);
        if (numero) {
            if (codigo == empresa) return true;
            // A numeric item is compared by code alone and is not tried as a name.
            continue;
        }
        // Escaping turns * into \*, which then becomes .*, and the pattern must cover the whole
        // name: POSTO* accepts POSTO SUL but not AUTO POSTO.
        const QRegularExpression padrao(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(item).replace(QStringLiteral("\\*"), QStringLiteral(".*"))));
        if (padrao.match(nome).hasMatch()) return true;
    }
    return false;
}

}  // namespace kvt::pumps
