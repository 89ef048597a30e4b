/*
 * Prints the list of active customers held by the cheque program's own database. The constructor
 * opens that database from the settings file and keeps either a live connection or the text of the
 * failure, which is shown only when the user asks for the report. ValidaCampos must pass before
 * GeraRelatorio runs, because the latter uses the connection without testing it. The date on the
 * screen goes into the page heading and does not filter the customers.
 */
#include "cheques/emissao_cliente_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::LinhaModelo;

namespace {

const QString kIniCheque = QStringLiteral("c:\\ZunaTelvo.ini");
// The numbers are the columns of the inner vertical bars. The detail lines of GeraRelatorio pass
// the same list to Moldura, and the title text is spaced to match, so a column moved here has to
// be moved in all three.
const QString kReguaClientes = kvt::shell::Regua(137, {11, 54, 67, 73, 79, 85, 103});

}  // namespace

emissao_cliente_cheque::emissao_cliente_cheque(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("emissao_cliente_cheque"), QStringLiteral("Emissão dos Clientes (Cheque)"), false, parent)
{
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { Calendario(msk_data, cmd_visualizar, nullptr, QStringLiteral(" ")); })
        .keyPress(msk_data, [this](int& k) {
            if (kvt::shell::TeclaEnter(k)) cmd_visualizar->setFocus();
        });
    Conecta();
}

// Defined here because the header only forward-declares cConexao, and unique_ptr needs the
// complete type to delete it.
emissao_cliente_cheque::~emissao_cliente_cheque() = default;

// Leaves conexao_ set on success, or null with the reason in falha_. It runs once, from the
// constructor, so a changed settings file takes effect when the screen is next created.
void emissao_cliente_cheque::Conecta()
{
    const QString tipo = LeIni(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), kIniCheque).trimmed().toUpper();
    kvt::db::ConnectionSettings s;
    if (tipo == u"ACCESS") {
        s.kind = QStringLiteral("ACCESS");
        // The three parts are joined with nothing between them, so the settings have to carry
        // their own separators.
        s.file = LeIni(QStringLiteral("Local"), QStringLiteral("Drive"), kIniCheque) +
                 LeIni(QStringLiteral("Local"), QStringLiteral("Diretorio BD"), kIniCheque) +
                 LeIni(QStringLiteral("Local"), QStringLiteral("Nome do Banco de Dados"), kIniCheque);
        s.readOnly = true;
    } else if (tipo == u"SQLSERVER") {
        // The cheque program's database on the program's own server, with the program's login.
        const kvt::db::ConnectionSettings& proprio = gConexao->settings();
        // A copy, so the changes below do not touch the settings of the program's own connection.
        s = proprio;
        s.kind = QStringLiteral("SQLSERVER");
        s.database = QStringLiteral("ZunaTelvo_Data");
        s.createIfMissing = false;
    } else {
        falha_ = QStringLiteral("O banco de dados do programa de cheques (") + kIniCheque +
                 QStringLiteral(") não está configurado.");
        return;
    }
    auto c = std::make_unique<kvt::db::cConexao>();
    if (!c->Conecta(s)) {
        // conexao_ is assigned only after a successful connection, so a non-null pointer means it
        // was opened.
        falha_ = QStringLiteral("Não foi possível conectar ao banco de dados do programa de cheques.");
        return;
    }
    conexao_ = std::move(c);
}

// The default date goes in only when the field holds no valid one, so a date already typed
// survives the screen being activated again.
void emissao_cliente_cheque::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) {
        msk_data->setText(kvt::shell::DataTexto(gDataDef));
        cmd_visualizar->setFocus();
    }
}

// The date is checked before the connection, so a missing date is reported first even when the
// database could not be opened.
bool emissao_cliente_cheque::ValidaCampos()
{
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (!conexao_) {
        kvt::ui::MsgBox(falha_, kvt::ui::vbCritical, QStringLiteral("Atenção!"));
        return false;
    }
    return true;
}

// Returns false when the query fails or finds no customer, before any page is started.
bool emissao_cliente_cheque::GeraRelatorio(bool imprimir)
{
    // The document of each customer joined in, not read one customer at a time.
    const auto rs = conexao_->AbreRecordset(
        QStringLiteral("SELECT p.Codigo, p.Nome, p.[Limite de Credito], p.Prazo, p.Aprovado, p.Inativo, p.Tipo, f.CPF, j.CNPJ"
                       " FROM Pessoa p LEFT JOIN PessoaFisica f ON p.Tipo = 1 AND f.Codigo = p.Codigo"
                       " LEFT JOIN PessoaJuridica j ON p.Tipo <> 1 AND j.Codigo = p.Codigo"
                       " WHERE p.Inativo = ? ORDER BY p.Nome, p.Codigo"),
        {0});
    if (rs.failed() || rs.count() == 0) return false;
    kvt::shell::RoteiroTexto r;
    // Starts a page and prints its heading. It runs for the first customer and again after each
    // page break, so the page number is read afresh every time.
    auto cabecalho = [&] {
        r.iniciaPagina();
        r.cabecalho(kvt::shell::Regua(80));
        r.negrito(true);
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(68, QStringLiteral("Página,"))
                        .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
        r.negrito(false);
        // The date is written over the fixed text at column 69, in the ten places left for it.
        r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DE CLIENTES EM ORDEM ALFABÉTICA                  Vudezov,            |"))
                        .escreve(69, msk_data->text(), 10));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.cabecalho(kReguaClientes);
        r.cabecalho(QStringLiteral("|  CODIGO | NOME DO CLIENTE                          |   CREDITO  |APROV|INAT.|PRAZO|     TELEFONE    |"
                                   " CNPJ/CPF                        |"));
        r.cabecalho(kReguaClientes);
    };
    const QString fecho = kvt::shell::ComBanner(kReguaClientes, 15);
    for (int i = 0; i < rs.count(); ++i) {
        if (i == 0) {
            // The first heading waits for the first row. Later rows test the line count before
            // printing, so the closing rule and the new page come ahead of the row that no longer
            // fits.
            cabecalho();
        } else if (r.linhas() > 54) {
            r.cabecalho(fecho);
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        // Uses the same test on Tipo as the joins, so the document is read from the column that
        // the matching join filled, and the CPF or CNPJ mask follows from it.
        const bool fisica = rs.at(i, 6).toInt() == 1;
        const QString documento = fisica ? rs.at(i, 7).toString().trimmed() : rs.at(i, 8).toString().trimmed();
        // Positions count from 1 and stay inside the bars: the name starts at 13 and is cut to 40
        // characters, ending at 52, before the bar at 54.
        LinhaModelo l(kvt::shell::Moldura(137, {11, 54, 67, 73, 79, 85, 103}));
        l.escreve(3, Format(rs.at(i, 0).toInt(), QStringLiteral("000,000")))
            .escreve(13, rs.at(i, 1).toString(), 40)
            .direita(65, Format(rs.at(i, 2).toCurrency(), QStringLiteral("###,##0.00")))
            .escreve(69, rs.at(i, 4).toString().trimmed().toUpper() == u"S" ? QStringLiteral("SIM") : QStringLiteral("NAO"))
            .escreve(75, rs.at(i, 5).toBool() ? QStringLiteral("SIM") : QStringLiteral("NAO"))
            .escreve(82, Format(rs.at(i, 3).toInt(), QStringLiteral("00")));
        // A customer without a document keeps the blank cell, because the left joins still return
        // the row.
        if (!documento.isEmpty()) l.escreve(105, fisica ? FormataCpf(documento) : FormataCnpj(documento), 20);
        r.imprime(l);
    }
    r.cabecalho(fecho);
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    r.mostra(QStringLiteral("Relatório de Clientes (Cheque)"), imprimir);
    return true;
}

}  // namespace kvt::cheques
