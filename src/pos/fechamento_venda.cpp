#include "pos/fechamento_venda.h"

#include "pos/encerramento_ecf.h"
#include "pos/item_venda.h"
#include "pos/motor_venda.h"
#include "pos/tef_venda.h"
#include "pos_services/lancamentos_venda.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <exception>

namespace kvt::pos {

namespace ps = kvt::pos_services;
using kvt::ui::MsgBox;

namespace {
const QString kIntegridade = QStringLiteral("Erro de Integridade");
const QString kIntegridadeX = QStringLiteral("Erro de Integridade!");
}  // namespace

bool FormaCheque(int forma) { return forma == 2 || forma == 3; }

bool FormaTef(int forma) { return forma == 4 || (forma >= 6 && forma <= 15) || forma == 17; }

void CarregaFormasPagamento(QComboBox* lista)
{
    lista->clear();
    for (const auto& f : FormasPagamentoCupom()) lista->addItem(f.texto, f.codigo);
}

FechamentoVenda::FechamentoVenda(MotorVenda& motor, ItemVenda& item) : motor_(motor), item_(item) {}

Currency FechamentoVenda::TotalBruto() const
{
    const auto f = gConexao->ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Cupom_Fiscal"
                       " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?"
                       "   AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"),
        {gEmpresa, motor_.cfg.numeroEcf, motor_.cupom.numero, motor_.cupom.data});
    return f.toCurrency();
}

FechamentoVenda::Resultado FechamentoVenda::Fecha(FechamentoCupom& f)
{
    MotorVenda& m = motor_;
    const bool manual = m.pol().manual;
    valorCompra = ConverteValor(f.textoCompra);
    GravaAuditoria(1, m.pol().formulario, 23,
                   QStringLiteral("ECF fechado em:") + f.textoFormaPagamento + QStringLiteral(" Vlr.Recebido:") + f.textoRecebido);
    f.prefixoImpostos = m.cfg.exigeNcm ? item_.CalculaImpostos(m.cupom.numero, m.cupom.data) : QString();

    if (manual) {
        const QString estado = m.TestaConsistenciaCupom();
        if (estado == u"ECF SEM COMUNICACAO") {
            MsgBox(QStringLiteral("ECF sem comunicação!"), kvt::ui::vbCritical, QStringLiteral("ECF sem comunicação!"));
            return Resultado::Recusado;
        }
        if (estado.isEmpty()) return Resultado::SemCupom;
    }

    const bool cartao = m.cfg.tefNoFechamento && FormaTef(f.formaPagamento);
    if (cartao && !SolicitaPagamentoTef(m, f)) return Resultado::Recusado;

    // The coupon is paid only once the printer has closed it.
    depoisImpressao = f;
    const bool impresso = imprime ? imprime(m, f, &depoisImpressao) : ImprimeEncerramentoCupomFiscal(m, f, &depoisImpressao);
    if (!impresso) {
        // The card approved for a coupon the printer did not close is undone, so another try
        // never charges the card twice.
        if (cartao) DesfazPagamentoTef(m);
        CriaLogCupom(QStringLiteral("Erro cmd_ok2:Fechamento recusado pela ECF. Cupom=") + QString::number(m.cupom.numero) +
                     QStringLiteral(" - Nenhum pagamento gravado."));
        MsgBox(QStringLiteral("A impressora fiscal não fechou o cupom.") + QStringLiteral("\n\n") +
                   QStringLiteral("O cupom continua aberto e nenhum pagamento foi gravado."),
               kvt::ui::vbInformation, QStringLiteral("Erro de Comunicação!"));
        return Resultado::NaoFechado;
    }
    // The card sale is booked once the coupon it paid is closed.
    if (cartao && IdentificaCartaoTef(m, f)) {
        AtualizaTabelaCartaoCredito(m, f);
        if (!manual && f.cartaoCorreios && f.valorCartaoDesconto > Currency()) postaDescontoCorreios(f);
    }
    gravaPagamento(f);
    if (cartao) ConfirmaPagamentoTef(m);
    return Resultado::Fechado;
}

void FechamentoVenda::postaDescontoCorreios(const FechamentoCupom& f)
{
    MotorVenda& m = motor_;
    ps::LancamentoCaixa l;
    l.data = m.cupom.data;
    l.periodo = m.periodoVenda;
    l.desconto = true;
    l.tipo = QStringLiteral("DescontoCartaoCorreios");
    l.valor = f.valorCartaoDesconto;
    l.complementoCaixa = QStringLiteral("Cartão Desconto Correios");
    l.linha = &m.linha();
    if (ps::IncluiMovimentoCaixa(m.contextoPostagens(), l) > 0) return;
    CriaLogCupom(QStringLiteral("Erro cmd_DescontoCorreio_Click:Desconto Cartao Correios não integrada no caixa."));
    MsgBox(QStringLiteral("Não foi possível integrar Desconto Cartão Correios no caixa!"), kvt::ui::vbInformation, kIntegridadeX);
}

void FechamentoVenda::gravaPagamento(const FechamentoCupom& f)
{
    MotorVenda& m = motor_;
    const PoliticaVenda& pol = m.pol();
    const bool manual = pol.manual;
    const int ecf = m.cfg.numeroEcf, numero = m.cupom.numero;
    const QDate data = m.cupom.data;
    const Currency recebido = ConverteValor(f.textoRecebido);
    const Currency desconto = ConverteValor(f.textoDesconto);
    const Currency bruto = TotalBruto();
    const ps::ContextoVenda ctx = m.contextoPostagens();

    cMovimentoCupomFiscal& l = m.linha();
    l.FormaPagamento = f.formaPagamento;
    l.ValorRecebido = recebido;
    l.Operador = m.operador.codigo;
    l.CodigoCliente = f.codigoCliente;
    if (pol.tela == TipoTela::Automacao) {
        l.Telefone = SomenteNumeros(RetiraFormatoTelefone(f.telefone));
        const qint64 nota = SomenteNumeros(f.numeroNotaAbastecimento).toLongLong();
        l.NumeroCheque = nota > 0 ? QString::number(nota) : QStringLiteral("0");
    } else if (manual) {
        l.NumeroCheque = f.numeroCheque;
        l.Telefone = SomenteNumeros(RetiraFormatoTelefone(f.telefone));
        l.CodigoConveniado = f.codigoConveniado;
        l.Nome = f.nomeCliente;
        l.CPFCNPJ = f.cpf;
    }

    ps::Avisos avisos;
    auto aviso = [&avisos](const QString& texto, const QString& titulo, int estilo = kvt::ui::vbInformation) {
        avisos.push_back({texto, estilo, titulo});
    };
    kvt::db::Transacao t(*gConexao);
    // One step of the closing: its failure undoes its own work only.
    auto passo = [](const std::function<bool()>& corpo) { return kvt::db::EmPasso(*gConexao, corpo); };

    const bool pago = passo([&] { return l.AlterarFormaPagamento(gEmpresa, ecf, numero, data, pol.camposPagamento); });
    if (!pago) {
        // The printer has closed the coupon: the failure stays in the ECF log beside the message.
        CriaLogCupom(QStringLiteral("Erro cmd_ok2:Forma de pagamento não gravada. Cupom=%1 Data=%2 Forma=%3")
                         .arg(numero)
                         .arg(Format(data, QStringLiteral("dd/mm/yyyy")))
                         .arg(f.formaPagamento));
        aviso(QStringLiteral("Não foi possível alterar a forma de pagamento!"), kIntegridade);
    }

    if (pago && recebido.isZero() && valorCompra.isZero()) {
        l.CupomCancelado = true;
        if (!passo([&] { return l.CancelarCupom(gEmpresa, ecf, numero, data); }))
            aviso(QStringLiteral("Não foi possível alterar cupom para cancelado!"), kIntegridade);
    }
    // The typed-items screen spreads the discount even when the payment was not written.
    if ((pago || manual) && desconto > Currency()) {
        if (!passo([&] { return l.AlterarDesconto(gEmpresa, ecf, numero, data, bruto, desconto); })) {
            aviso(QStringLiteral("Não foi possível alterar o desconto do cupom!"), kIntegridade);
        } else {
            cMovimentoCupomFiscalItem item;
            if (!passo([&] { return item.AlterarDesconto(gEmpresa, ecf, numero, data, bruto, desconto); }))
                aviso(QStringLiteral("Não foi possível alterar o desconto no item de cupom!"), kIntegridade);
        }
    }

    if (pago && !manual) {
        // Cash and at-sight cheques into the forecourt ledger, when the station posts them.
        auto caixa = [&](const QString& nome, Currency valor) {
            cIntegracaoCaixa integracao;
            if (!integracao.LocalizarCodigo(gEmpresa, nome)) {
                CriaLogCupom(QStringLiteral("Erro cmd_ok2:Integração de caixa inexistente. ") + nome);
                aviso(QStringLiteral("Não será possível integrar com o caixa!"), kIntegridade);
                return;
            }
            ps::LancamentoCaixa lc;
            lc.data = l.Data;
            lc.periodo = l.Periodo.trimmed().toInt();
            lc.tipo = nome;
            lc.valor = valor;
            lc.complementoCaixa = QStringLiteral("CF:") + QString::number(l.NumeroCupom);
            lc.numeroCheque = f.numeroCheque;
            lc.linha = &l;
            if (!passo([&] { return ps::IncluiMovimentoCaixa(ctx, lc, &avisos) > 0; })) {
                CriaLogCupom(QStringLiteral("Erro cmd_ok2:Não integrada no caixa. ") + nome);
                aviso(QStringLiteral("Não foi possível integrar no caixa!"), kIntegridadeX);
            }
        };
        if (f.formaPagamento == 1 && m.cfg.geraCaixaDinheiro) caixa(QStringLiteral("DINHEIRO"), recebido);
        // An at-sight cheque pays the purchase: the coupon's total less its discount.
        if (f.formaPagamento == 2 && m.cfg.geraCaixaChequeVista) caixa(QStringLiteral("CHEQUE A VISTA"), valorCompra);
        if (f.formaPagamento == 5) {
            ps::NotasCupom n;
            n.codigoCliente = f.codigoCliente;
            n.numeroCupom = numero;
            n.dataCupom = data;
            ItemVenda& item = item_;
            n.desconto = [&item](int cliente, int produto, Currency preco) {
                return item.DescontoPersonalizado(cliente, 0, produto, preco);
            };
            passo([&] { return ps::IncluiNotaAbastecimento(ctx, n, &avisos) >= 0; });
        }
    }

    if (manual && f.codigoCliente > 0 && f.formaPagamento == 5 &&
        (!f.placaLetra.trimmed().isEmpty() || f.placaNumero > 0 || f.kilometragemVeiculo > 0)) {
        // The plate and odometer typed in the plate dialog go into the coupon's notes.
        const auto notas = gConexao->AbreRecordset(
            QStringLiteral(R"(SELECT DISTINCT [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota], Periodo
  FROM Movimento_Nota_Abastecimento
 WHERE Empresa = ? AND [Numero do Cupom] = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ?)"),
            {gEmpresa, numero, f.codigoCliente, data});
        for (int r = 0; r < notas.count(); ++r) {
            cMovimentoNotaAbastecimento nota;
            nota.Placa = f.placaLetra;
            nota.Referencia = QString::number(f.placaNumero);
            nota.Kilometragem = Currency(f.kilometragemVeiculo);
            if (!passo([&] {
                    return nota.AlterarKilometragem(gEmpresa, notas.at(r, 0).toInt(), notas.at(r, 1).toDate(),
                                                    notas.at(r, 2).toInt64(), notas.at(r, 3).toString());
                }))
                aviso(QStringLiteral("Não foi possível alterar KM da nota de abastecimento!"), kIntegridade,
                      kvt::ui::vbCritical);
        }
    }

    if (manual && f.codigoCliente > 0 && f.formaPagamento != 5 && m.cfg.opcoesSistema.mid(8, 1) == u"S") {
        // A customer's coupon not paid by note loses the notes its items wrote, unless the customer
        // keeps them under the special-discount rule.
        cCliente cliente;
        const bool mantem = m.cfg.descontoEspecialCliente && cliente.LocalizarCodigo(f.codigoCliente) && cliente.BloqueiaDesconto;
        if (!mantem) {
            cMovimentoCupomFiscal linha;
            int ordem = 0;
            while (linha.LocalizarProximoItem(gEmpresa, ecf, numero, data, ordem)) {
                ordem = linha.Ordem;
                if (linha.CupomCancelado || linha.ItemCancelado) continue;
                passo([&] { return ps::ExcluiNotaAbastecimento(ctx, linha, &avisos); });
            }
        }
    }

    if (!t.Confirma()) {
        // Nothing of the payment reached the database: the coupon keeps payment form 0, which the
        // repair of coupons without payment form finds.
        avisos.clear();
        aviso(QStringLiteral("Não foi possível alterar a forma de pagamento!"), kIntegridade);
    }
    ps::MostraAvisos(avisos);
}

}  // namespace kvt::pos
