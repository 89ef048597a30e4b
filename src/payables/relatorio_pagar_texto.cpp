#include "payables/relatorio_pagar_texto.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace kvt::payables {

using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::RoteiroTexto;

namespace {

QString dataTexto(const kvt::db::Field& f) { return f.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The two title lines under the company line: the report's name with the town and the emission
// date, and the period.
QString linhaCidade(const QString& titulo, const QString& emissao)
{
    return LinhaModelo(titulo.leftJustified(66, u' ', true) + QStringLiteral(", __/__/____ |"))
        .direita(66, gCidadeEmpresa.trimmed())
        .escreve(69, emissao, 10);
}

QString linhaPeriodo(const QString& titulo, const QString& inicio, const QString& fim)
{
    return LinhaModelo((titulo + QStringLiteral(" __/__/____ A __/__/____")).leftJustified(79, u' ', true) + u'|')
        .escreve(29, inicio, 10)
        .escreve(42, fim, 10);
}

QString linhaFiltro(const QString& titulo, const QString& texto)
{
    return LinhaModelo(titulo.leftJustified(79, u' ', true) + u'|').escreve(29, texto, 40);
}

// Settlement listing: 137 columns, 60 lines a page.
const QString kReguaBaixa = QStringLiteral(
    "+------------------------------------------+----------+---------------+------------+------------+----------+------------------------+---+");
const QString kBannerBaixa = QStringLiteral(" Varneto Tecnologia ");

QString comBannerBaixa(const QString& regua) { return LinhaModelo(regua).escreve(73, kBannerBaixa); }

// Conference: 137 columns, 64 lines a page.
const QString kReguaConferencia = QStringLiteral(
    "+--+-------------------------+----------+----------+-------------+----------+------------------------------+----------+-----------------+");

// Where a spool could not be written (no room, no rights), the clerk is told and nothing is shown.
template <class F> bool comRoteiro(F&& passo)
{
    try {
        return passo();
    } catch (const std::exception& e) {
        kvt::ui::MsgBox(QString::fromUtf8(e.what()), kvt::ui::vbCritical, QStringLiteral("Atenção!"));
        return false;
    }
}

}  // namespace

QList<int> EmpresasForaConferencia()
{
    const QString texto = kvt::profile::read(QStringLiteral("CONTAS A PAGAR"), QStringLiteral("EmpresasForaConferencia"),
                                             gArquivoIni, QStringLiteral("5"));
    QList<int> codigos;
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = parte.toInt(&ok);
        if (ok) codigos << c;
    }
    return codigos;
}

// ---------------------------------------------------------------------------------------------
// Settlement listing

lst_baixa_pagar::lst_baixa_pagar(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_baixa_pagar",
                          .titulo = "Relação da Baixa dos Vencimentos",
                          .rotuloEmissao = "Data de Emissão",
                          .rotuloInicial = "Data Inicial",
                          .rotuloFinal = "Data Final",
                          .rotuloConta = "Conta",
                          .rotuloFornecedor = "Fornecedor",
                          .todosFornecedores = true,
                          .tipoDespesa = true,
                          .rotuloMarca = "&Unifica empresas",
                          .nomeMarca = "chkUnificaEmpresa",
                          .periodo = PoliticaRelatorioPagar::Periodo::UltimosDias,
                          .hojeDoSistema = true,
                          .finalIgual = false,
                          .relatorioTexto = true},
                         parent)
{
}

bool lst_baixa_pagar::Imprimir() { return EmiteRelatorio(true); }
bool lst_baixa_pagar::Visualizar() { return EmiteRelatorio(false); }

void lst_baixa_pagar::ImprimeCabecalho(RoteiroTexto& r)
{
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(u'|' + QString(66, u' ') + QStringLiteral("Página,") + QString(5, u' ') + u'|')
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
    r.negrito(false);
    r.cabecalho(linhaCidade(QStringLiteral("| RELAÇÃO DAS BAIXAS DE VENCIMENTOS"), msk_data->text()));
    r.cabecalho(linhaPeriodo(QStringLiteral("| PERÍODO DE REFERÊNCIA...:"), msk_data_i->text(), msk_data_f->text()));
    r.cabecalho(linhaFiltro(QStringLiteral("| CONTA...................:"), texto(cbo_conta)));
    r.cabecalho(linhaFiltro(QStringLiteral("| FORNECEDOR..............:"), texto(cbo_fornecedor)));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.negrito(false);
    r.cabecalho(kReguaBaixa);
    r.cabecalho(QStringLiteral(
        "| NOME DO FORNECEDOR                       | DATA  DO |  VALOR  PAGO  | NUMERO  DO | LOCAL   DE | DATA  DA | COMPLEMENTO            |EMP|"));
    r.cabecalho(QStringLiteral(
        "|                                          | PAGAMENTO|               |  DOCUMENTO |  COBRANCA  |  EMISSAO |                        |   |"));
    r.cabecalho(kReguaBaixa);
}

bool lst_baixa_pagar::EmiteRelatorio(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressoraRelatorio()) return false;
    GravaAuditoria(1, nomeTela(), imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    comRoteiro([&] {
        QString sql = QStringLiteral(
            "SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Pagamento, t.Valor_Pagamento, t.Numero_Documento,"
            " t.Data_Emissao, t.Complemento, l.Nome AS NomeLocalCobranca"
            " FROM Baixa_Pagar t LEFT JOIN Local_Cobrancas l ON l.Codigo = t.Local_Cobranca"
            " WHERE t.Data_Pagamento >= ? AND t.Data_Pagamento <= ?");
        kvt::db::Params params{inicial(), final_()};
        auto condicao = [&](const char* coluna, int valor) {
            if (valor <= 0) return;
            sql += QStringLiteral(" AND t.%1 = ?").arg(QString::fromLatin1(coluna));
            params.push_back(valor);
        };
        if (!marca->isChecked()) condicao("Empresa", gEmpresa);
        condicao("Codigo_Conta", codigo(cbo_conta));
        condicao("Codigo_Fornecedor", codigo(cbo_fornecedor));
        condicao("[Tipo de Baixa]", codigo(cbo_tipo_despesa));
        sql += QStringLiteral(" ORDER BY t.Data_Pagamento, t.Nome_Fornecedor, t.Registro, t.Empresa");
        const auto rs = gConexao->AbreRecordset(sql, params);

        RoteiroTexto r;
        kvt::Currency total;
        const QString modelo = Moldura(137, {44, 55, 71, 84, 97, 108, 133});
        const int cNome = rs.index(QStringLiteral("Nome_Fornecedor")), cPagamento = rs.index(QStringLiteral("Data_Pagamento")),
                  cValor = rs.index(QStringLiteral("Valor_Pagamento")), cDocumento = rs.index(QStringLiteral("Numero_Documento")),
                  cLocal = rs.index(QStringLiteral("NomeLocalCobranca")), cEmissao = rs.index(QStringLiteral("Data_Emissao")),
                  cComplemento = rs.index(QStringLiteral("Complemento")), cEmpresa = rs.index(QStringLiteral("Empresa"));
        for (int i = 0; i < rs.count(); ++i) {
            const kvt::Currency valor = rs.at(i, cValor).toCurrency();
            total += valor;
            if (r.pagina() == 0) {
                r.iniciaPagina();
                ImprimeCabecalho(r);
            }
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            if (r.linhas() >= 60) {
                r.cabecalho(comBannerBaixa(kReguaBaixa));
                r.quebraPagina();
                ImprimeCabecalho(r);
            }
            r.imprime(LinhaModelo(modelo)
                          .escreve(3, rs.at(i, cNome).toString(), 40)
                          .escreve(45, dataTexto(rs.at(i, cPagamento)), 10)
                          .direita(69, Format(valor, QStringLiteral("######,##0.00")))
                          .escreve(73, rs.at(i, cDocumento).toString(), 10)
                          .escreve(86, rs.at(i, cLocal).toString(), 10)
                          .escreve(98, dataTexto(rs.at(i, cEmissao)), 10)
                          .escreve(109, rs.at(i, cComplemento).toString(), 24)
                          .escreve(135, rs.at(i, cEmpresa).toString(), 2));
        }
        if (total <= kvt::Currency()) {
            kvt::ui::MsgBox(QStringLiteral("Não existe baixa de vencimento no período informado!"), kvt::ui::vbInformation,
                            QStringLiteral("Atenção!"));
            return false;
        }
        r.cabecalho(kReguaBaixa);
        r.negrito(true);
        r.cabecalho(LinhaModelo(u'|' + QString(39, u' ') + QStringLiteral("***  TOTAL    |") + QString(15, u' ') + u'|' +
                                QString(65, u' ') + u'|')
                        .direita(69, Format(total, QStringLiteral("######,##0.00"))));
        r.negrito(false);
        r.cabecalho(comBannerBaixa(u'+' + QString(53, u'-') + u'+' + QString(15, u'-') + u'+' + QString(65, u'-') + u'+'));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        r.mostra(QStringLiteral("Relatório de Baixa de Vencimentos"), imprimir);
        return true;
    });
    cmd_sair->setFocus();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Conference

emissao_conta_pagar_conferencia::emissao_conta_pagar_conferencia(QWidget* parent)
    : TelaRelatorioPagar({.nome = "emissao_conta_pagar_conferencia",
                          .titulo = "Emissão de Contas à Pagar (Conferência)",
                          .rotuloEmissao = "Data de &emissão",
                          .rotuloInicial = "&Data inicial",
                          .rotuloFinal = "D&ata final",
                          .periodo = PoliticaRelatorioPagar::Periodo::Digitacao,
                          .hojeDoSistema = true,
                          .relatorioTexto = true},
                         parent)
{
}

bool emissao_conta_pagar_conferencia::Imprimir() { return EmiteRelatorio(true); }
bool emissao_conta_pagar_conferencia::Visualizar() { return EmiteRelatorio(false); }

void emissao_conta_pagar_conferencia::ImprimeCabecalho(RoteiroTexto& r)
{
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(QStringLiteral("| GRUPO X") + QString(58, u' ') + QStringLiteral("Página, ") +
                            Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"))
                    .escreve(3, NomeGrupoEmpresas(), 40));
    r.negrito(false);
    r.cabecalho(linhaCidade(QStringLiteral("| CONTAS À PAGAR (CONFERÊNCIA)"), msk_data->text()));
    r.cabecalho(linhaPeriodo(QStringLiteral("| PERÍODO DA DIGITAÇÃO....:"), msk_data_i->text(), msk_data_f->text()));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.negrito(false);
    r.cabecalho(kReguaConferencia);
    r.cabecalho(QStringLiteral(
        "|EM|FORNECEDOR               | DATA  DA | DATA  DO |  VALOR  DO  | NÚMERO DO| HISTÓRICO                    | DATA  DA | TIPO DA CONTA   |"));
    r.cabecalho(QStringLiteral(
        "|PR|                         |  EMISSÃO |VENCIMENTO|  VENCIMENTO | DOCUMENTO|                              | DIGITAÇÃO|                 |"));
    r.cabecalho(kReguaConferencia);
}

// One query of every company's rows in the order of the entry-date index; the account's name
// comes with each row.
bool emissao_conta_pagar_conferencia::EmiteRelatorio(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressoraRelatorio()) return false;
    GravaAuditoria(1, nomeTela(), imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    comRoteiro([&] {
        QString sql = QStringLiteral(
            "SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Emissao, t.Data_Vencimento, t.Valor, t.Numero_Documento,"
            " t.Complemento, t.[Data da Digitacao] AS DataDigitacao, c.Codigo AS CodigoConta, c.Nome AS NomeConta"
            " FROM Contas_Pagar t JOIN Empresas e ON e.Codigo = t.Empresa"
            " LEFT JOIN Contas c ON c.Codigo = t.Codigo_Conta"
            " WHERE t.Empresa <= 12 AND t.[Data da Digitacao] >= ? AND t.[Data da Digitacao] <= ?");
        kvt::db::Params params{inicial(), final_()};
        for (int fora : EmpresasForaConferencia()) {
            sql += QStringLiteral(" AND t.Empresa <> ?");
            params.push_back(fora);
        }
        sql += QStringLiteral(" ORDER BY t.Empresa, t.[Data da Digitacao], t.Registro");
        const auto rs = gConexao->AbreRecordset(sql, params);

        RoteiroTexto r;
        kvt::Currency totalGeral;
        std::map<int, kvt::Currency> totais;
        const QString modelo = Moldura(137, {4, 30, 41, 52, 66, 77, 108, 119});
        const int cEmpresa = rs.index(QStringLiteral("Empresa")), cNome = rs.index(QStringLiteral("Nome_Fornecedor")),
                  cEmissao = rs.index(QStringLiteral("Data_Emissao")), cVencimento = rs.index(QStringLiteral("Data_Vencimento")),
                  cValor = rs.index(QStringLiteral("Valor")), cDocumento = rs.index(QStringLiteral("Numero_Documento")),
                  cComplemento = rs.index(QStringLiteral("Complemento")), cDigitacao = rs.index(QStringLiteral("DataDigitacao")),
                  cCodigoConta = rs.index(QStringLiteral("CodigoConta")), cConta = rs.index(QStringLiteral("NomeConta"));
        auto totalEmpresa = [&](int empresa) {
            if (totais[empresa] <= kvt::Currency()) return;
            r.negrito(true);
            r.cabecalho(LinhaModelo(modelo)
                            .direita(3, Format(empresa, QStringLiteral("#0")))
                            .escreve(5, QStringLiteral("** Total da Empresa"))
                            .direita(65, Format(totais[empresa], QStringLiteral("##,###,##0.00"))));
            r.negrito(false);
            r.cabecalho(kReguaConferencia);
        };
        for (int i = 0; i < rs.count(); ++i) {
            const int empresa = rs.at(i, cEmpresa).toInt();
            if (i > 0 && rs.at(i - 1, cEmpresa).toInt() != empresa) totalEmpresa(rs.at(i - 1, cEmpresa).toInt());
            const kvt::Currency valor = rs.at(i, cValor).toCurrency();
            totais[empresa] += valor;
            totalGeral += valor;
            if (r.pagina() == 0) {
                r.iniciaPagina();
                ImprimeCabecalho(r);
            }
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            if (r.linhas() >= 64) {
                r.cabecalho(kvt::shell::ComBanner(kReguaConferencia, 5));
                r.quebraPagina();
                ImprimeCabecalho(r);
            }
            const QString conta = rs.at(i, cCodigoConta).isNull() ? QStringLiteral("** Inexistente **")
                                                                   : rs.at(i, cConta).toString();
            r.imprime(LinhaModelo(modelo)
                          .direita(3, Format(empresa, QStringLiteral("#0")))
                          .escreve(5, rs.at(i, cNome).toString(), 25)
                          .escreve(31, dataTexto(rs.at(i, cEmissao)), 10)
                          .escreve(42, dataTexto(rs.at(i, cVencimento)), 10)
                          .direita(65, Format(valor, QStringLiteral("##,###,##0.00")))
                          .escreve(67, rs.at(i, cDocumento).toString(), 10)
                          .escreve(78, rs.at(i, cComplemento).toString(), 30)
                          .escreve(109, dataTexto(rs.at(i, cDigitacao)), 10)
                          .escreve(120, conta, 17));
            r.negrito(false);
        }
        if (rs.count() > 0) totalEmpresa(rs.at(rs.count() - 1, cEmpresa).toInt());
        if (totalGeral <= kvt::Currency()) {
            kvt::ui::MsgBox(QStringLiteral("Não existe movimento no período informado!"), kvt::ui::vbInformation,
                            QStringLiteral("Mensagem do Sistema"));
            return false;
        }
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("|  |") + QString(47, u' ') + u'|' + QString(13, u' ') + u'|' +
                                QString(70, u' ') + u'|')
                        .escreve(5, QStringLiteral("*** Total Geral"))
                        .direita(65, Format(totalGeral, QStringLiteral("##,###,##0.00"))));
        r.negrito(false);
        r.cabecalho(kvt::shell::ComBanner(QStringLiteral("+--+") + QString(47, u'-') + u'+' + QString(13, u'-') + u'+' +
                                              QString(70, u'-') + u'+',
                                          8));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        r.mostra(QStringLiteral("Relatório do Contas à Pagar (Conferência)"), imprimir);
        return true;
    });
    cmd_sair->setFocus();
    return false;
}

}  // namespace kvt::payables
