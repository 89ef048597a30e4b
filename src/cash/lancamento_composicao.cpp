#include "cash/lancamento_composicao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/kvt_variaveis_globais.h"

#include <QStringList>

namespace kvt::cash {

namespace {

using kvt::Currency;

const QString kIntegracaoLinha = QStringLiteral("COMPOSICAO CAIXA-");
const QString kIntegracaoVenda = QStringLiteral("VENDA DE ");
const QString kTituloIntegridade = QStringLiteral("Erro de Integridade");

struct Combustivel {
    const char* nome;
    const char* codigo;
};
const Combustivel kCombustiveis[] = {{"ALCOOL", "A "},     {"ALCOOL AD.", "AA"},   {"DIESEL", "D "},
                                     {"DIESEL AD.", "DA"}, {"GASOLINA", "G "},     {"GASOLINA AD.", "GA"}};

// What names a posting in the cash book: the word or fuel, the cash type and the shift
// ("DINHEIRO Caixa de combustíveis - Per.1").
QString complemento(const QString& palavra, const ChaveComposicao& chave)
{
    return palavra + u' ' + TiposMovimentoComposicao().value(chave.tipoMovimento - 1).mid(2) +
           QStringLiteral(" - Per.") + QString::number(chave.periodo);
}

QString palavraDaVenda(int tipoMovimento)
{
    return tipoMovimento == 1 ? QStringLiteral("COMBUSTIVEIS") : tipoMovimento == 2 ? QStringLiteral("LUBRIFICANTES")
                                                                                     : QString();
}

AvisoLancamento semIntegracao(const QString& nome)
{
    return {QStringLiteral("Não existe a integração=") + nome + QStringLiteral("."), QStringLiteral("Registro Inexistente")};
}

AvisoLancamento naoIntegrado(Currency valor)
{
    return {QStringLiteral("Não foi integrado no caixa o valor=") + Format(valor, QStringLiteral("###,###,##0.00")),
            kTituloIntegridade};
}

// The sales postings of the shift and cash type already in the cash book, by their credit
// account and their text.
QString condicaoVendas()
{
    return QStringLiteral(" FROM Movimento_Caixa WHERE Empresa = ? AND Data = ? AND [Numero da Conta Credito] = ?"
                          " AND [Codigo do Tipo de Movimento] = ? AND Complemento = ?");
}

bool vendaLancada(const ChaveComposicao& chave, const QString& contaCredito, const QString& texto)
{
    return gConexao
               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*)") + condicaoVendas(),
                                {gEmpresa, chave.data, contaCredito, int(cMovimentoFinanceiro::Automatico), texto})
               .toInt() > 0;
}

bool outraIlhaDoTurno(const ChaveComposicao& chave)
{
    return gConexao
               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Composicao_Caixa WHERE Empresa = ?"
                                               " AND Data = ? AND Periodo = ? AND [Tipo do Movimento] = ?"
                                               " AND [Numero da Ilha] <> ?"),
                                {gEmpresa, chave.data, chave.periodo, chave.tipoMovimento, chave.ilha})
               .toInt() > 0;
}

}  // namespace

const QStringList& TiposMovimentoComposicao()
{
    static const QStringList tipos{QStringLiteral("1 Caixa de combustíveis"), QStringLiteral("2 Caixa de óleo/diversos"),
                                   QStringLiteral("3 Caixa da Conveniência")};
    return tipos;
}

QString PalavraDaComposicao(const QString& nome)
{
    const QString n = nome.toUpper();
    QString palavra;
    if (n.contains(u"DINHEIRO")) palavra = QStringLiteral("DINHEIRO");
    if (n.contains(u"MOEDA")) palavra = QStringLiteral("MOEDA");
    if (n.contains(u"DESPESA")) palavra = QStringLiteral("DESPESA CAIXA");
    if (n.contains(u"VISTA") && n.contains(u"CHEQUE")) palavra = QStringLiteral("CHEQUE A VISTA");
    return palavra;
}

LancamentoComposicao LancaComposicao(const ChaveComposicao& chave, const std::vector<LinhaComposicao>& linhas,
                                     cMovimentoBomba& bomba)
{
    LancamentoComposicao r;
    r.numeros.assign(linhas.size(), 0);
    const cMovimentoFinanceiro::Entrada base{gEmpresa, chave.data, {}, {}, {}, gUsuario};
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaComposicao& l = linhas[i];
        if (l.codigo <= 0 || l.valor <= Currency{}) continue;
        const QString palavra = PalavraDaComposicao(l.nome);
        if (palavra.isEmpty()) continue;
        cMovimentoFinanceiro::Entrada e = base;
        e.valor = l.valor;
        e.complemento = complemento(palavra, chave);
        const auto lancamento = cMovimentoFinanceiro::LancaIntegracao(kIntegracaoLinha + palavra, e);
        if (!lancamento.mensagem.isEmpty()) {
            r.avisos.push_back({lancamento.mensagem, lancamento.titulo});
            continue;
        }
        if (lancamento.numero > 0) {
            r.numeros[i] = lancamento.numero;
            r.lancou = true;
        } else {
            r.avisos.push_back(naoIntegrado(l.valor));
        }
    }

    // The shift's sales: one amount per fuel, or the oils and sundries as one.
    const QString palavra = palavraDaVenda(chave.tipoMovimento);
    if (palavra.isEmpty()) return r;
    std::vector<std::pair<QString, Currency>> vendas;
    if (chave.tipoMovimento == 1) {
        for (const Combustivel& c : kCombustiveis)
            vendas.emplace_back(QString::fromLatin1(c.nome),
                                bomba.TotalizaValorCombustivel(gEmpresa, chave.data, chave.data, QString::fromLatin1(c.codigo),
                                                               chave.periodo, chave.periodo));
    } else {
        cMovimentoLubrificante lubrificante;
        vendas.emplace_back(palavra, lubrificante.TotalizaValor(gEmpresa, chave.data, QString::number(chave.periodo), 3));
    }
    cIntegracaoCaixa integracao;
    bool procurada = false, existe = false;
    for (const auto& [nome, valor] : vendas) {
        if (valor <= Currency{}) continue;
        if (!procurada) {
            procurada = true;
            existe = integracao.LocalizarCodigo(gEmpresa, kIntegracaoVenda + palavra);
        }
        if (!existe) {
            r.avisos.push_back(semIntegracao(kIntegracaoVenda + palavra));
            continue;
        }
        const QString texto = complemento(nome, chave);
        // Another island's composition of the shift posted the company's sales already.
        if (vendaLancada(chave, integracao.NumeroContaCredito, texto)) continue;
        cMovimentoFinanceiro::Entrada e = base;
        e.valor = valor;
        e.complemento = texto;
        if (cMovimentoFinanceiro::LancaAutomatico(e, integracao.NumeroContaDebito, integracao.NumeroContaCredito,
                                                  integracao.CodigoLancamentoPadrao) > 0)
            r.lancou = true;
        else
            r.avisos.push_back(naoIntegrado(valor));
    }
    return r;
}

void ExcluiLancamentosComposicao(const ChaveComposicao& chave, const std::vector<int>& numeros,
                                 std::vector<AvisoLancamento>& avisos)
{
    const AvisoLancamento naoExcluido{QStringLiteral("Não foi excluído o movimento do caixa!"),
                                      QStringLiteral("Erro de Integridade.")};
    cMovimentoFinanceiro m;
    for (int numero : numeros)
        if (numero > 0 && m.ExcluirMovimento(gEmpresa, chave.data, numero) < 0) avisos.push_back(naoExcluido);

    const QString palavra = palavraDaVenda(chave.tipoMovimento);
    if (palavra.isEmpty() || outraIlhaDoTurno(chave)) return;
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kIntegracaoVenda + palavra)) {
        avisos.push_back(semIntegracao(kIntegracaoVenda + palavra));
        return;
    }
    QStringList textos;
    if (chave.tipoMovimento == 1)
        for (const Combustivel& c : kCombustiveis) textos << complemento(QString::fromLatin1(c.nome), chave);
    else
        textos << complemento(palavra, chave);
    for (const QString& texto : textos)
        if (gConexao->ExecutaSQL(QStringLiteral("DELETE") + condicaoVendas(),
                                 {gEmpresa, chave.data, integracao.NumeroContaCredito,
                                  int(cMovimentoFinanceiro::Automatico), texto}) < 0)
            avisos.push_back(naoExcluido);
}

}  // namespace kvt::cash
