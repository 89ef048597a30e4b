#include "devtools/importa_cupons.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cProduto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFileInfo>

namespace kvt::devtools {

namespace {

constexpr int kCupomLimite = 149339;
const QDate kInicio(2011, 7, 1);

QString caminhoLocal(const QString& arquivo)
{
    if (arquivo.contains(u'\\') || (arquivo.size() > 1 && arquivo[1] == u':')) return kvt::paths::toLocal(arquivo);
    return arquivo;
}

// The item's code as the source holds it: a number or a text.
kvt::db::Param codigoItem(const kvt::db::Field& f)
{
    const int tipo = f.variant().metaType().id();
    if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt || tipo == QMetaType::ULongLong)
        return kvt::db::Param(f.toInt64());
    return kvt::db::Param(f.toString());
}

}  // namespace

int CodigoPagamento(int idTipo, bool temPagamento)
{
    if (!temPagamento) return 1;
    switch (idTipo) {
    case 1: return 1;
    case 2: case 5: case 11: return 2;
    case 3: case 7: return 3;
    case 4: case 16: case 17: case 18: case 19: return 4;
    case 6: case 9: case 15: return 5;
    default: return 4;
    }
}

int CodigoAliquota(int situacaoTributaria)
{
    switch (situacaoTributaria) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    case 7: return 5;
    default: return 0;
    }
}

bool ImportaCuponsFiscais(const QString& arquivoOrigem)
{
    const QString local = arquivoOrigem.trimmed().isEmpty() ? QString() : caminhoLocal(arquivoOrigem.trimmed());
    kvt::db::cConexao origem;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = local;
    s.readOnly = true;
    if (local.isEmpty() || !QFileInfo(local).isFile() || !origem.Conecta(s) ||
        !origem.tableExists(QStringLiteral("CuponsFiscais"))) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível abrir o banco de dados dos cupons fiscais: ") + arquivoOrigem,
                        kvt::ui::vbCritical, QStringLiteral("Erro de Conexão!"));
        return false;
    }

    const auto cupons = origem.AbreRecordset(
        QStringLiteral("SELECT *  FROM CuponsFiscais WHERE contCOO < ? ORDER BY contCOO"), {kCupomLimite});
    if (cupons.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível abrir o banco de dados dos cupons fiscais: ") + arquivoOrigem,
                        kvt::ui::vbCritical, QStringLiteral("Erro de Conexão!"));
        return false;
    }

    cProduto produto;
    kvt::db::cConexao& destino = *gConexao;
    for (int c = 0; c < cupons.count(); ++c) {
        const QDateTime inicio = cupons.at(c, QStringLiteral("HoraInicio")).toDateTime();
        if (!inicio.isValid() || inicio.date() < kInicio) continue;
        const int coo = cupons.at(c, QStringLiteral("contCOO")).toInt();

        const auto pagamentos = origem.AbreRecordset(
            QStringLiteral("SELECT IDTipo  FROM PgtosPorDocumento WHERE contCOODoc = ? ORDER BY IDTipo"), {coo});
        const int formaPagamento = CodigoPagamento(pagamentos.count() > 0 ? pagamentos.at(0, 0).toInt() : 0,
                                                   pagamentos.count() > 0);

        const kvt::Currency descontoCupom = cupons.at(c, QStringLiteral("ValorDesconto")).toCurrency();
        const kvt::Currency acrescimoCupom = cupons.at(c, QStringLiteral("ValorAcrescimo")).toCurrency();
        kvt::Currency desconto;
        if (descontoCupom > kvt::Currency()) desconto = descontoCupom;
        else if (acrescimoCupom > kvt::Currency()) desconto = -acrescimoCupom;

        const auto itens = origem.AbreRecordset(
            QStringLiteral("SELECT *  FROM ItensPorCupom WHERE contCOOCupom = ? ORDER BY contCOOCupom, Ordem"), {coo});
        for (int i = 0; i < itens.count(); ++i) {
            const auto conversao = origem.AbreRecordset(
                QStringLiteral("SELECT [Codigo KVT] AS CodigoKvt  FROM ItensCadastrados WHERE IDCodigoItem = ?"),
                {codigoItem(itens.at(i, QStringLiteral("CodigoItem")))});
            int codigoProduto = 0;
            if (conversao.count() > 0)
                codigoProduto = conversao.at(0, 0).toInt();
            else
                kvt::ui::MsgBox(QStringLiteral("Nao foi possivel converter o codigo do produto"));
            if (!produto.LocalizarCodigo(codigoProduto)) {
                kvt::ui::MsgBox(QStringLiteral("Produto não localizado"));
                continue;
            }
            // A situation outside the table would carry the previous item's rate: the item waits.
            const int aliquota = CodigoAliquota(itens.at(i, QStringLiteral("SituacaoTributaria")).toInt());
            if (aliquota == 0) {
                kvt::ui::MsgBox(QStringLiteral("Aliquota?"));
                continue;
            }

            const int ordem = itens.at(i, QStringLiteral("Ordem")).toInt();
            const kvt::Currency unitario = itens.at(i, QStringLiteral("ValorUnitario")).toCurrency();
            const kvt::Currency quantidade = itens.at(i, QStringLiteral("Quantidade")).toCurrency();
            const kvt::Currency total = itens.at(i, QStringLiteral("ValorTotal")).toCurrency();
            const bool itemCancelado = itens.at(i, QStringLiteral("Cancelado")).toBool();

            cMovimentoCupomFiscal linha;
            linha.Empresa = gEmpresa;
            linha.NumeroCupom = coo;
            linha.Ordem = ordem;
            linha.Data = inicio.date();
            linha.DataCupom = inicio.date();
            linha.Hora = inicio.time();
            linha.Periodo = QStringLiteral("1");
            linha.TipoMovimento = QStringLiteral("2");
            linha.CodigoCliente = 0;
            linha.CodigoProduto = codigoProduto;
            linha.ValorUnitario = unitario;
            linha.Quantidade = quantidade;
            linha.ValorTotal = total;
            linha.FormaPagamento = formaPagamento;
            linha.ValorRecebido = cupons.at(c, QStringLiteral("total")).toCurrency();
            linha.Situacao = 1;
            linha.CupomCancelado = cupons.at(c, QStringLiteral("Cancelado")).toBool();
            linha.ItemCancelado = itemCancelado;
            linha.CodigoAliquota = aliquota;
            linha.ValorDesconto = desconto;
            linha.TipoCombustivel = produto.TipoCombustivel;
            linha.CodigoEcf = 1;
            linha.CodigoGrupo = produto.CodigoGrupo;
            linha.TipoSubEstoque = 2;
            linha.ValorDescontoEmbutido = kvt::Currency();

            cMovimentoCupomFiscalItem item;
            item.Empresa = gEmpresa;
            item.NumeroCupom = coo;
            item.Ordem = ordem;
            item.Data = inicio.date();
            item.CodigoProduto = codigoProduto;
            item.ValorUnitario = unitario;
            item.Quantidade = quantidade;
            item.ValorTotal = total;
            item.Cancelado = itemCancelado;
            const kvt::Currency descontoItem = itens.at(i, QStringLiteral("ValorDesconto")).toCurrency();
            const kvt::Currency acrescimoItem = itens.at(i, QStringLiteral("ValorAcrescimo")).toCurrency();
            item.ValorDesconto = descontoItem > kvt::Currency() ? descontoItem : kvt::Currency();
            item.ValorAcrescimo = acrescimoItem > kvt::Currency() ? acrescimoItem : kvt::Currency();
            item.Situacao = 0;
            item.Periodo = 1;
            item.Unidade = produto.TipoCombustivel;
            item.CodigoEcf = 1;
            item.CodigoAliquota = aliquota;
            item.CodigoGrupo = produto.CodigoGrupo;

            // The line and its item stand or fall together; the message comes after.
            bool linhaGravada = false;
            bool itemGravado = false;
            {
                kvt::db::Transacao t(destino);
                linhaGravada = t.aberta() && linha.Incluir();
                itemGravado = linhaGravada && item.Incluir();
                if (itemGravado) itemGravado = t.Confirma();
                else t.Cancela();
            }
            if (!linhaGravada)
                kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir o cupom fiscal."), kvt::ui::vbInformation,
                                QStringLiteral("Erro de Integridade!"));
            else if (!itemGravado)
                kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir item do cupom fiscal."), kvt::ui::vbInformation,
                                QStringLiteral("Erro de Integridade!"));
        }
    }
    origem.Desconecta();
    return true;
}

}  // namespace kvt::devtools
