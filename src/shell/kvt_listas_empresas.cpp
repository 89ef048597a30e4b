/*
 * Decides whether a company is named in a setting's text. The text is fetched from its parameter
 * record and split into entries, and each entry is compared by code or by pattern until one fits.
 * No result is kept here between calls.
 */
#include "shell/kvt_listas_empresas.h"

#include "records/cParametro.h"
#include "shell/kvt_variaveis_globais.h"

#include <QRegularExpression>

namespace kvt::shell {

namespace {

// Company 1 holds the station group's settings.
constexpr int kEmpresaConfiguracao = 1;

QStringList entradas(const QString& lista)
{
    QStringList r;
    for (const QString& e : lista.split(QRegularExpression(QStringLiteral("[;\\r\\n]")), Qt::SkipEmptyParts)) {
        const QString t = e.trimmed();
        if (!t.isEmpty()) r << t;
    }
    return r;
}

bool soDigitos(const QString& s)
{
    // Without this test an empty text would pass the loop and count as a number.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

bool PadraoConfere(const QString& padrao, const QString& texto)
{
    // Iterative wildcard match: the last "*" seen may absorb one more character on a mismatch.
    int p = 0, t = 0, estrela = -1, marca = 0;
    while (t < texto.size()) {
        if (p < padrao.size() && padrao[p] == u'*') {
            estrela = p++;
            marca = t;
        } else if (p < padrao.size() && padrao[p] == texto[t]) {
            ++p;
            ++t;
        } else if (estrela >= 0) {
            // Back to just after the star, which takes one more character. With "A*C" on "ABCC"
            // the star first takes "B" and C matches, but text is left over; the star then takes
            // "BC" and the last C matches.
            p = estrela + 1;
            t = ++marca;
        } else {
            return false;
        }
    }
    while (p < padrao.size() && padrao[p] == u'*') ++p;
    // Anything but stars left in the pattern means no match: "A*" fits "A", "AB" does not.
    return p == padrao.size();
}

bool ListaNomeiaEmpresa(const QString& lista, const QString& nomeEmpresa, int codigoEmpresa)
{
    const QString nome = nomeEmpresa.trimmed().toUpper();
    for (const QString& e : entradas(lista)) {
        if (soDigitos(e)) {
            // Compared as numbers, so "007" names company 7.
            if (e.toInt() == codigoEmpresa) return true;
        } else if (PadraoConfere(e.toUpper(), nome)) {
            return true;
        }
    }
    return false;
}

QString ListaEmpresas(const QString& configuracao)
{
    cParametro p;
    return p.LocalizarCodigo(kEmpresaConfiguracao, configuracao) ? p.ValorTexto : QString();
}

bool EmpresaNaLista(const QString& configuracao)
{
    return ListaNomeiaEmpresa(ListaEmpresas(configuracao), gNomeEmpresa, gEmpresa);
}

// Updates the setting's record when it is found and inserts one otherwise, so a repeated save does
// not add a second.
bool GravaListaEmpresas(const QString& configuracao, const QString& lista)
{
    cParametro p;
    if (p.LocalizarCodigo(kEmpresaConfiguracao, configuracao)) {
        p.ValorTexto = lista;
        return p.Alterar(kEmpresaConfiguracao, configuracao);
    }
    p.Limpar();
    p.Empresa = kEmpresaConfiguracao;
    p.Nome = configuracao;
    p.ValorTexto = lista;
    return p.Incluir();
}

int UsuarioDaConfiguracao(const QString& configuracao)
{
    cParametro p;
    return p.LocalizarCodigo(kEmpresaConfiguracao, configuracao) ? p.ValorInteiro : 0;
}

}  // namespace kvt::shell
