#include "devices/tef_sim.h"


namespace kvt::devices {

namespace {

struct Estado {
    QList<tef_sim::RespostaTef> fila;
    QList<tef_sim::ChamadaTef> chamadas;
};

Estado& estado()
{
    static Estado e;
    return e;
}

tef_sim::RespostaTef proximaResposta(const QString& operacao)
{
    auto& fila = estado().fila;
    for (int i = 0; i < fila.size(); ++i) {
        if (fila[i].operacao.isEmpty() || fila[i].operacao == operacao) return fila.takeAt(i);
    }
    return {};
}

void registra(const QString& operacao, QVariantList argumentos)
{
    estado().chamadas.append({operacao, std::move(argumentos)});
}

}  // namespace

cTef::cTef() = default;
cTef::~cTef() = default;

bool cTef::IniciaTef()
{
    registra(QStringLiteral("IniciaTef"), {});
    return true;
}

bool cTef::FuncaoAdministrativa(qint32 transacao, int modoTef, const QString& rede, int linhasEntreVias)
{
    registra(QStringLiteral("FuncaoAdministrativa"), {transacao, modoTef, rede, linhasEntreVias});
    return proximaResposta(QStringLiteral("FuncaoAdministrativa")).aprovada;
}

bool cTef::AtualizaPrecoTicketCar()
{
    registra(QStringLiteral("AtualizaPrecoTicketCar"), {});
    return proximaResposta(QStringLiteral("AtualizaPrecoTicketCar")).aprovada;
}

bool cTef::CancelaTransacao(qint32 transacao, int modoTef, const QString& rede)
{
    registra(QStringLiteral("CancelaTransacao"), {transacao, modoTef, rede});
    return proximaResposta(QStringLiteral("CancelaTransacao")).aprovada;
}

kvt::Currency cTef::ConsultaCartaoDesconto(qint32 transacao, qint32 cupom, const QString& valorRecebido,
                                           int modoTef, const QString& itens, int linhasEntreVias,
                                           const QString& linhaFuncionario)
{
    registra(QStringLiteral("ConsultaCartaoDesconto"),
             {transacao, cupom, valorRecebido, modoTef, itens, linhasEntreVias, linhaFuncionario});
    return proximaResposta(QStringLiteral("ConsultaCartaoDesconto")).desconto;
}

void cTef::Pagamento(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                     int modoTef, const QString& rede, bool cheque, const QString& cpfCnpj,
                     const QString& nomeCliente, const QString& observacao, const QString& textoComprovante,
                     int linhasEntreVias, const QString& linhaFuncionario, bool cartaoDesconto, int& resposta)
{
    registra(QStringLiteral("Pagamento"),
             {transacao, cupom, valorRecebido, desconto, modoTef, rede, cheque, cpfCnpj, nomeCliente, observacao,
              textoComprovante, linhasEntreVias, linhaFuncionario, cartaoDesconto});
    resposta = proximaResposta(QStringLiteral("Pagamento")).aprovada ? -1 : 0;
}

void cTef::PagamentoItens(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                          int modoTef, const QString& itens, bool opcao, int numeroOpcao,
                          const QString& contadorNaoFiscal, const QString& cpfCnpj, const QString& nomeCliente,
                          const QString& observacao, const QString& textoComprovante, int linhasEntreVias,
                          const QString& linhaFuncionario, int& resposta)
{
    registra(QStringLiteral("PagamentoItens"),
             {transacao, cupom, valorRecebido, desconto, modoTef, itens, opcao, numeroOpcao, contadorNaoFiscal,
              cpfCnpj, nomeCliente, observacao, textoComprovante, linhasEntreVias, linhaFuncionario});
    resposta = proximaResposta(QStringLiteral("PagamentoItens")).aprovada ? -1 : 0;
}

namespace tef_sim {

void programa(const RespostaTef& resposta) { estado().fila.append(resposta); }

void limpa()
{
    estado().fila.clear();
    estado().chamadas.clear();
}

QList<ChamadaTef> chamadas() { return estado().chamadas; }

}  // namespace tef_sim

}  // namespace kvt::devices
