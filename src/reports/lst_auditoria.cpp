/*
 * Prints the audit records of a range of days, filtered by user, operation, program and computer.
 * GeraRelatorio copies the screen into a SelecaoAuditoria, consultaAuditoria turns that into one
 * statement, and RelatorioAuditoria lays the rows out line by line. The same selection serves
 * both, so the heading names the choices the rows were read with. An empty answer stops before a
 * page is begun. Code 0 for user and operation, and an empty text for program and computer, mean
 * no filter.
 */
#include "reports/lst_auditoria.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cPrograma.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::reports {

using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaAuditoria = QStringLiteral("lst_auditoria");
constexpr int kLinhasPaginaAuditoria = 60;

// The separators at 12, 21, 54, 87 and 92 fix where registro may write: the date in 2 to 11, the
// time in 13 to 20, the user in 23 to 52, and so on. Moving one means changing those positions and
// the title strings of cabecalho too.
const QString kBordaAuditoria = kvt::shell::Regua(137, {12, 21, 54, 87, 92});
const QString kLinhaAuditoria = kvt::shell::Moldura(137, {12, 21, 54, 87, 92});
// The second line of a detailed record has a single inner separator, which leaves 56 to 135 for an
// observation of 80 characters.
const QString kDetalheAuditoria = kvt::shell::Moldura(137, {54});

// The two fuelling-note settlement screens, whose records name the settled customer.
bool programaDeBaixaDeNota(const QString& texto)
{
    // The texts must equal an entry of cboPrograma letter by letter, type and " - " included, so
    // another menu name in Programa would switch this case off.
    return texto == u"MO - Baixa Nota de Abastecimento P/ Período" ||
           texto == u"MO - Baixa Nota de Abastecimento (Individual)";
}

// The choices of one run, taken off the screen before the query; the three texto fields serve only
// the heading.
struct SelecaoAuditoria {
    QDate emissao, inicial, final;
    int usuario = 0, operacao = 0;
    QString nomeInterno;     // empty: every program
    bool baixaNota = false;  // a settlement program with every operation
    QString computador;
    QString textoUsuario, textoOperacao, textoPrograma;
    bool detalhado = false, nomeComputador = true;
};

class RelatorioAuditoria {
public:
    explicit RelatorioAuditoria(const SelecaoAuditoria& s) : s_(s) {}

    void emite(const kvt::db::Recordset& rs, bool imprimir)
    {
        roteiro_.abre(QStringLiteral("Courier New"));
        cabecalho();
        for (int i = 0; i < rs.count(); ++i) registro(rs, i);
        // In the plain layout no rules stand between the records, so the table is closed here; in
        // the detailed one registro draws the rules.
        if (!s_.detalhado) roteiro_.cabecalho(kvt::shell::ComBanner(kBordaAuditoria, 16));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.cabecalho(QStringLiteral(" "));
        roteiro_.mostra(QStringLiteral("Relatório de Auditoria"), imprimir);
    }

private:
    // Runs at the start and again at each page break; iniciaPagina comes before the page number is
    // read. The heading is 80 columns at size 10, the table 137 columns at size 7, and the fixed
    // pitch of Courier New keeps both in line.
    void cabecalho()
    {
        roteiro_.iniciaPagina();
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 10"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        const QString moldura = kvt::shell::Moldura(80);
        roteiro_.cabecalho(kvt::shell::Regua(80));
        roteiro_.negrito(true);
        roteiro_.cabecalho(LinhaModelo(moldura)
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(68, QStringLiteral("Página: "))
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        roteiro_.cabecalho(LinhaModelo(moldura)
                               .escreve(3, QStringLiteral("AUDITORIA DO SISTEMA"))
                               .direita(66, gCidadeEmpresa.trimmed())
                               .escreve(67, QStringLiteral(", "))
                               .escreve(69, DataTexto(s_.emissao)));
        roteiro_.cabecalho(LinhaModelo(moldura)
                               .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                               .escreve(29, DataTexto(s_.inicial))
                               .escreve(39, QStringLiteral(" A "))
                               .escreve(42, DataTexto(s_.final))
                               .escreve(52, QStringLiteral(".")));
        roteiro_.cabecalho(LinhaModelo(moldura).escreve(3, QStringLiteral("USUARIO.................: ")).escreve(29, s_.textoUsuario, 40));
        roteiro_.cabecalho(LinhaModelo(moldura).escreve(3, QStringLiteral("OPERACAO DE AUDITORIA...: ")).escreve(29, s_.textoOperacao, 30));
        roteiro_.cabecalho(LinhaModelo(moldura).escreve(3, QStringLiteral("NOME DO PROGRAMA........: ")).escreve(29, s_.textoPrograma, 40));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 7"));
        roteiro_.cabecalho(kBordaAuditoria);
        if (s_.detalhado) {
            roteiro_.cabecalho(QStringLiteral("|   DATA   |  HORA  | NOME DO USUARIO                | NOME DO COMPUTADOR             | TP |"
                                              " PROGRAMA                                   |"));
            roteiro_.cabecalho(LinhaModelo(kDetalheAuditoria).escreve(3, QStringLiteral("OPERACAO")).escreve(56, QStringLiteral("OBSERVACAO")));
        } else {
            roteiro_.cabecalho(QStringLiteral("|   DATA   |  HORA  | NOME DO USUARIO                | OPERACAO                       | TP |"
                                              " PROGRAMA                                   |"));
        }
        roteiro_.cabecalho(kBordaAuditoria);
    }

    void registro(const kvt::db::Recordset& rs, int i)
    {
        // The limit is tested before a record and not between its lines, so the two or three lines
        // of a detailed record stay together.
        if (roteiro_.linhas() >= kLinhasPaginaAuditoria) {
            roteiro_.cabecalho(kvt::shell::ComBanner(kBordaAuditoria, 16));
            roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        // A null name means the outer join found no user, a null type that it found no program.
        // The record is printed all the same, the program then by its internal name, as in "**
        // lst_auditoria **".
        const bool semUsuario = rs.at(i, QStringLiteral("NomeUsuario")).isNull();
        const bool semPrograma = rs.at(i, QStringLiteral("Tipo")).isNull();
        const QString interno = rs.at(i, QStringLiteral("Nome Interno do Programa")).toString();
        const QTime hora = rs.at(i, QStringLiteral("Hora")).toTime();
        LinhaModelo l(kLinhaAuditoria);
        l.escreve(2, DataTexto(rs.at(i, QStringLiteral("Data")).toDate()), 10)
            .escreve(13, hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString(), 8)
            .escreve(23, semUsuario ? QStringLiteral("** Não Logado **") : rs.at(i, QStringLiteral("NomeUsuario")).toString(), 30)
            .escreve(56, rs.at(i, s_.detalhado ? QStringLiteral("Computador") : QStringLiteral("NomeAuditoria")).toString(), 30)
            .escreve(89, semPrograma ? QStringLiteral("**") : rs.at(i, QStringLiteral("Tipo")).toString(), 2)
            .escreve(94, semPrograma ? QStringLiteral("** ") + interno + QStringLiteral(" **")
                                     : rs.at(i, QStringLiteral("Nome para Menu")).toString(),
                     40);
        QString linha = l;
        // Keeps the first 53 columns, with date, time and user, and puts an empty frame of 137 -
        // 53 = 84 columns in place of the rest, so the line keeps its full width.
        if (!s_.nomeComputador) linha = linha.left(53) + kvt::shell::Moldura(137 - 53);
        roteiro_.imprime(linha);
        if (!s_.detalhado) return;
        const QString observacao = rs.at(i, QStringLiteral("Observacao")).toString();
        LinhaModelo d(kDetalheAuditoria);
        d.escreve(3, rs.at(i, QStringLiteral("NomeAuditoria")).toString(), 30).escreve(56, observacao, 80);
        if (s_.baixaNota && observacao.startsWith(QStringLiteral("Cli:"))) {
            // The code runs from position 5 up to the first blank among positions 5 to 10.
            QString codigo = observacao.mid(4, 6);
            // "Cli:123 Nota" gives "123 No", cut at the blank to 123; six digits without a blank
            // are taken whole.
            if (const int branco = codigo.indexOf(u' '); branco >= 0) codigo = codigo.left(branco);
            bool ok = false;
            const int cliente = codigo.toInt(&ok);
            cCliente c;
            // A text that is not a number, or a code without a customer, leaves the name out. The
            // name takes columns 23 to 52 and so shares 23 to 32 with the operation name written
            // before it.
            if (ok && c.LocalizarCodigo(cliente)) d.escreve(23, c.RazaoSocial, 30);
        }
        roteiro_.imprime(QString(d));
        if (s_.nomeComputador) roteiro_.imprime(kBordaAuditoria);
    }

    SelecaoAuditoria s_;
    kvt::shell::RoteiroTexto roteiro_;
};

// Each optional condition that takes a value adds its text and that value in the same step, since
// the marks are bound in the order they stand. The outer joins keep audit records whose user,
// program or operation has no row. Both ends of the date range are included.
kvt::db::Recordset consultaAuditoria(const SelecaoAuditoria& s)
{
    QString sql = QStringLiteral(R"(SELECT a.Data, a.Hora, a.Operacao, a.[Nome Interno do Programa], a.Computador, a.Observacao,
 u.Nome AS NomeUsuario, p.Tipo, p.[Nome para Menu], o.Nome AS NomeAuditoria
 FROM Auditoria a LEFT JOIN Usuario u ON u.Codigo = a.[Codigo do Usuario]
 LEFT JOIN Programa p ON p.[Nome Interno] = a.[Nome Interno do Programa]
 LEFT JOIN Operacao_Auditoria o ON o.Codigo = a.Operacao
 WHERE a.Data BETWEEN ? AND ?)");
    kvt::db::Params p{s.inicial, s.final};
    if (s.usuario != 0) {
        sql += QStringLiteral(" AND a.[Codigo do Usuario] = ?");
        p.push_back(s.usuario);
    }
    if (s.operacao != 0) {
        sql += QStringLiteral(" AND a.Operacao = ?");
        p.push_back(s.operacao);
    }
    if (!s.nomeInterno.isEmpty()) {
        sql += QStringLiteral(" AND a.[Nome Interno do Programa] = ?");
        p.push_back(s.nomeInterno);
    }
    // GeraRelatorio sets baixaNota only when no operation is chosen, so this does not meet the
    // single-operation condition above.
    if (s.baixaNota) sql += QStringLiteral(" AND a.Operacao IN (18, 19, 10)");
    if (!s.computador.isEmpty()) {
        sql += QStringLiteral(" AND a.Computador LIKE ?");
        p.push_back(u'%' + s.computador + u'%');
    }
    // The record's own number keeps records of the same second in the order they were written.
    sql += QStringLiteral(" ORDER BY a.Data, a.Hora, a.Codigo");
    return gConexao->AbreRecordset(sql, p);
}

// The SQL must give the text first and the code second. The entry for all carries 0, which
// consultaAuditoria reads as no filter, and has to stay at index 0, on which Form_Activate relies.
QComboBox* listaAuditoria(QWidget* pai, const char* nome, const QString& todos, const QString& sql)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItem(todos, 0);
    const auto rs = gConexao->AbreRecordset(sql);
    for (int i = 0; i < rs.count(); ++i) c->addItem(rs.at(i, 0).toString(), rs.at(i, 1).toInt());
    return c;
}

}  // namespace

lst_auditoria::lst_auditoria(QWidget* parent)
    : RelatorioComDatas(kTelaAuditoria, QStringLiteral("Emissão de Auditoria"), true, parent)
{
    // Only users with Situacao 'A' can be picked; records of the others still come out under the
    // entry for all.
    cboUsuario = listaAuditoria(frm_dados, "cboUsuario", QStringLiteral("Todos os Usuários"),
                                QStringLiteral("SELECT Nome, Codigo FROM Usuario WHERE Situacao = 'A' ORDER BY Nome, Codigo"));
    cboOperacaoAuditoria = listaAuditoria(frm_dados, "cboOperacaoAuditoria", QStringLiteral("Todas as Operações"),
                                          QStringLiteral("SELECT Nome, Codigo FROM Operacao_Auditoria ORDER BY Nome, Codigo"));
    // GeraRelatorio takes this text apart by position, so the type has to be two characters
    // followed by " - "; the code stored with the entry is not used there.
    cboPrograma = listaAuditoria(frm_dados, "cboPrograma", QStringLiteral("Todos os Programas"),
                                 QStringLiteral("SELECT Tipo || ' - ' || [Nome para Menu], Codigo FROM Programa"
                                                " ORDER BY Tipo, [Nome para Menu], Codigo"));
    txtIP = new QLineEdit(frm_dados);
    txtIP->setObjectName(QStringLiteral("txtIP"));
    linha(QStringLiteral("Nome do Usuário"), cboUsuario);
    linha(QStringLiteral("Operação Auditoria"), cboOperacaoAuditoria);
    linha(QStringLiteral("Nome do Programa"), cboPrograma);
    linha(QStringLiteral("Número do IP"), txtIP);
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
        return c;
    };
    chkImprimeDetalhe = caixa("chkImprimeDetalhe", "I&mprime detalhado");
    chkImprimeNomeComputador = caixa("chkImprimeNomeComputador", "Imprimir Nome do Computador e Programa");
    chkImprimeNomeComputador->setChecked(true);

    // Tab passes through each field listed; Enter goes from the program straight to
    // cmd_visualizar, past txtIP and the check boxes.
    QWidget* ordem[] = {msk_data,   msk_data_i,        msk_data_f,          cboUsuario,    cboOperacaoAuditoria,
                        cboPrograma, txtIP, chkImprimeDetalhe, chkImprimeNomeComputador, cmd_visualizar};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cboUsuario, [this](int& k) { cboUsuario_KeyPress(k); })
        .keyPress(cboOperacaoAuditoria, [this](int& k) { cboOperacaoAuditoria_KeyPress(k); })
        .keyPress(cboPrograma, [this](int& k) { cboPrograma_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// Records each activation, but fills the fields only while the issue date is not valid, so a later
// return to the window keeps the choices. The focus goes to the print button, as the defaults
// already make a full selection.
void lst_auditoria::Form_Activate()
{
    GravaAuditoria(1, kTelaAuditoria, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    const QString dia = DataTexto(gDataDef);
    msk_data->setText(dia);
    msk_data_i->setText(dia);
    msk_data_f->setText(dia);
    for (QComboBox* c : {cboUsuario, cboOperacaoAuditoria, cboPrograma}) c->setCurrentIndex(0);
    cmd_imprimir->setFocus();
}

void lst_auditoria::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void lst_auditoria::msk_data_i_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
void lst_auditoria::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboUsuario->setFocus();
}
void lst_auditoria::cboUsuario_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboOperacaoAuditoria->setFocus();
}
void lst_auditoria::cboOperacaoAuditoria_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboPrograma->setFocus();
}
void lst_auditoria::cboPrograma_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
// Selects the first two characters, so that typing starts over them.
void lst_auditoria::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void lst_auditoria::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }
void lst_auditoria::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QStringLiteral(" ")); }
void lst_auditoria::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QStringLiteral(" ")); }
void lst_auditoria::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QStringLiteral(" ")); }

// Only the operation list is refused without an entry: GeraRelatorio reads a user list without one
// as 0, all users, and takes a program only from index 1 on.
bool lst_auditoria::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (cboOperacaoAuditoria->currentIndex() < 0)
        return Recusa(cboOperacaoAuditoria, QStringLiteral("Selecione a operação de auditoria."));
    return true;
}

bool lst_auditoria::GeraRelatorio(bool imprimir)
{
    SelecaoAuditoria s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.usuario = cboUsuario->currentData().toInt();
    s.operacao = cboOperacaoAuditoria->currentData().toInt();
    s.textoUsuario = cboUsuario->currentText();
    s.textoOperacao = cboOperacaoAuditoria->currentText();
    s.textoPrograma = cboPrograma->currentText();
    if (cboPrograma->currentIndex() > 0) {
        const QString texto = cboPrograma->currentText();
        cPrograma programa;
        // "MO - Baixa Nota" splits into "MO" and, from the sixth character on, "Baixa Nota"; the
        // lookup turns them into the internal name, by which the audit records are filtered.
        if (programa.LocalizarTipoNome(texto.left(2), texto.mid(5))) {
            s.nomeInterno = programa.NomeInterno;
        } else {
            kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o programa: ") + texto, kvt::ui::vbCritical,
                            QStringLiteral("Erro de Integridade!"));
        }
        // Reads s.operacao, so it has to come after that field is filled. A chosen operation takes
        // precedence over the fixed set in consultaAuditoria.
        s.baixaNota = programaDeBaixaDeNota(texto) && s.operacao == 0;
    }
    s.computador = txtIP->text();
    s.detalhado = chkImprimeDetalhe->isChecked();
    s.nomeComputador = chkImprimeNomeComputador->isChecked();
    const auto rs = consultaAuditoria(s);
    if (rs.count() == 0) return false;
    RelatorioAuditoria(s).emite(rs, imprimir);
    return true;
}

}  // namespace kvt::reports
