/*
 * Lets a user enter, browse, change and delete employee absences, with a grid that lists those of
 * the current company. falta_ holds the record on show: BuscaRegistro loads it, MostraRegistro
 * copies it to the fields, and GravaRegistro replaces it after a successful write. A click on the
 * grid takes the date and employee stored in the row's first cell and loads that record. The grid
 * is not updated row by row, so each successful write or delete calls MontaGrade to read the table
 * again.
 */
#include "staff/movimento_falta_funcionario.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <map>
#include <stdexcept>

namespace kvt::staff {

using kvt::shell::Verificacao;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");
// Used both in the SQL text and, in capitals, in the title of the duplicate message.
const QString kTabela = QStringLiteral("Movimento_Falta_Funcionario");

// Gives the grid text for the codes that GravaRegistro writes, 1 for half and 2 for the whole
// period; another code gives an empty cell.
QString tipoTexto(int tipo)
{
    return tipo == 1 ? QStringLiteral("Meio Período") : tipo == 2 ? QStringLiteral("Período Integral") : QString();
}

}  // namespace

movimento_falta_funcionario::movimento_falta_funcionario(QWidget* parent)
    : TelaMovimentoFuncionario(QStringLiteral("movimento_falta_funcionario"),
                               QStringLiteral("Movimento de Faltas de Funcionários"), parent)
{
    // No lookup: the grid lists the absences.
    fra_tipo_falta = Controle<QGroupBox>(fra_dados, "fra_tipo_falta");
    fra_tipo_falta->setTitle(QStringLiteral("Tipo de Falta"));
    // Both radio buttons are children of fra_tipo_falta, which makes them exclude each other.
    opt_meio_periodo = Controle<QRadioButton>(fra_tipo_falta, "opt_meio_periodo");
    opt_meio_periodo->setText(QStringLiteral("&Meio Período"));
    opt_periodo_integral = Controle<QRadioButton>(fra_tipo_falta, "opt_periodo_integral");
    opt_periodo_integral->setText(QStringLiteral("Período &Integral"));
    // Check boxes don't exclude each other, so both can be ticked on screen; VerificaCampos
    // refuses that pair.
    chk_abonada = Controle<QCheckBox>(fra_dados, "chk_abonada");
    chk_abonada->setText(QStringLiteral("Abonada"));
    chk_justificada = Controle<QCheckBox>(fra_dados, "chk_justificada");
    chk_justificada->setText(QStringLiteral("Justificada"));
    txt_motivo = Controle<QLineEdit>(fra_dados, "txt_motivo");
    txt_motivo->setMaxLength(100);
    grid_falta = Controle<QTableWidget>(this, "grid_falta");
    // The grid is for choosing only: cells can't be edited and a click selects one whole row.
    grid_falta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_falta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_falta->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_falta->verticalHeader()->hide();
    kvt::shell::PreparaGrade(grid_falta);

    auto* tipos = new QHBoxLayout(fra_tipo_falta);
    tipos->addWidget(opt_meio_periodo);
    tipos->addWidget(opt_periodo_integral);
    QGridLayout* g = grade();
    g->addWidget(fra_tipo_falta, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Situação da falta"), fra_dados), 3, 0);
    auto* situacao = new QHBoxLayout;
    situacao->addWidget(chk_abonada);
    situacao->addWidget(chk_justificada);
    situacao->addStretch();
    g->addLayout(situacao, 3, 1, 1, 2);
    rotulo("Motivo", txt_motivo, 4);
    g->addWidget(txt_motivo, 4, 1, 1, 2);
    g->setColumnStretch(2, 1);
    areaCampos()->addWidget(fra_dados);
    // The stretch of 1 gives the grid the extra height when the window grows.
    areaCampos()->addWidget(grid_falta, 1);
    setTabOrder(msk_data, dbcbo_funcionario);
    setTabOrder(dbcbo_funcionario, opt_meio_periodo);
    setTabOrder(opt_meio_periodo, opt_periodo_integral);
    setTabOrder(opt_periodo_integral, chk_abonada);
    setTabOrder(chk_abonada, chk_justificada);
    setTabOrder(chk_justificada, txt_motivo);
    resize(720, 520);

    eventos()
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .keyPress(opt_meio_periodo, [this](int& k) { opt_meio_periodo_KeyPress(k); })
        .keyPress(opt_periodo_integral, [this](int& k) { opt_periodo_integral_KeyPress(k); })
        .keyPress(chk_abonada, [this](int& k) { chk_abonada_KeyPress(k); })
        .keyPress(chk_justificada, [this](int& k) { chk_justificada_KeyPress(k); })
        .keyPress(txt_motivo, [this](int& k) { txt_motivo_KeyPress(k); })
        .click(grid_falta, [this] { grid_falta_Click(); });

    CentralizaForm(this);
    CarregaFuncionarios();
    // Must come after grid_falta has been created and prepared, since it fills that grid.
    MontaGrade();
}

// Rebuilds the whole grid from the database. It reads the employee names first into a map, then
// the absences by date and employee, and joins the two in memory.
void movimento_falta_funcionario::MontaGrade()
{
    std::map<int, QString> nomes;
    // No condition on the employee's status here, so the grid can name someone who is no longer in
    // the selection list.
    const auto funcionarios = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? ORDER BY Codigo"), {gEmpresa});
    for (int i = 0; i < funcionarios.count(); ++i) nomes[funcionarios.at(i, 0).toInt()] = funcionarios.at(i, 1).toString();

    // clear() also removes the header texts, which is why they are set again on each rebuild.
    grid_falta->clear();
    grid_falta->setColumnCount(4);
    grid_falta->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Nome do Funcionário"),
                                           QStringLiteral("Tipo de Falta"), QStringLiteral("Motivo da Falta")});
    const int larguras[] = {1000, 3000, 1500, 2500};
    // Integer division: 1000, 3000, 1500 and 2500 become 66, 200, 100 and 166 pixels.
    for (int c = 0; c < 4; ++c) grid_falta->setColumnWidth(c, larguras[c] / 15);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Data, [Codigo do Funcionario], [Tipo de Falta], Motivo FROM ") + kTabela +
            QStringLiteral(" WHERE Empresa = ? ORDER BY Data, [Codigo do Funcionario]"),
        {gEmpresa});
    // The rows must exist before setItem can place cells in them.
    grid_falta->setRowCount(rs.count());
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; r < rs.count(); ++r) {
        const QDate data = rs.at(r, 0).toDate();
        const int codigo = rs.at(r, 1).toInt();
        const auto nome = nomes.find(codigo);
        // The order of the texts must match the header labels. An employee code without a name in
        // the map gives an empty cell.
        const QString textos[] = {Format(data, QStringLiteral("dd/mm/yyyy")), nome != nomes.end() ? nome->second : QString(),
                                  tipoTexto(rs.at(r, 2).toInt()), rs.at(r, 3).toString()};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : esquerda);
            if (c == 0) {
                // The first cell carries the record's key as typed data, the date and the employee
                // code. grid_falta_Click reads both back from here, so they must stay on column 0.
                item->setData(Qt::UserRole, data);
                item->setData(Qt::UserRole + 1, codigo);
            }
            // The table takes ownership of the item.
            grid_falta->setItem(r, c, item);
        }
    }
    kvt::shell::AjustaGrade(grid_falta);
}

// Only loads falta_. The fields change when the caller goes on to registroCarregado, as
// grid_falta_Click does.
bool movimento_falta_funcionario::BuscaRegistro(const QDate& data, int funcionario)
{
    return falta_.LocalizarCodigo(gEmpresa, data, funcionario);
}

// First and last tell nothing on an empty table.
bool movimento_falta_funcionario::avisaSemRegistros() const
{
    // The count has no company condition, so one absence in any company makes this true.
    return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + kTabela).toInt() != 0;
}

// Starts from a half period with neither box ticked. falta_ is left as it was.
void movimento_falta_funcionario::LimpaCampos()
{
    msk_data->clear();
    dbcbo_funcionario->setCurrentIndex(-1);
    opt_meio_periodo->setChecked(true);
    chk_abonada->setChecked(false);
    chk_justificada->setChecked(false);
    txt_motivo->clear();
}

void movimento_falta_funcionario::MostraRegistro()
{
    msk_data->setText(Format(falta_.Data, QStringLiteral("dd/mm/yyyy")));
    // An employee no longer active is not in the list: the list shows no name.
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(falta_.CodigoFuncionario));
    (falta_.TipoFalta == 2 ? opt_periodo_integral : opt_meio_periodo)->setChecked(true);
    // Only the stored value 1 ticks a box; other values show it empty.
    chk_abonada->setChecked(falta_.Abonada == 1);
    chk_justificada->setChecked(falta_.Justificada == 1);
    txt_motivo->setText(falta_.Motivo);
    fra_dados->setEnabled(false);
}

void movimento_falta_funcionario::HabilitaCampos(bool habilita, bool novo)
{
    // The grid is locked during entry, so that no other record can be chosen while one is being
    // edited.
    grid_falta->setEnabled(!habilita);
    TelaMovimentoFuncionario::HabilitaCampos(habilita, novo);
}

std::pair<QDate, int> movimento_falta_funcionario::chaveRegistro() const { return {falta_.Data, falta_.CodigoFuncionario}; }

// Searches with a separate record, which keeps falta_ on the one being shown or edited.
bool movimento_falta_funcionario::ExisteRegistro(const QDate& data, int funcionario) const
{
    cMovimentoFaltaFuncionario outra;
    return outra.LocalizarCodigo(gEmpresa, data, funcionario);
}

QWidget* movimento_falta_funcionario::focoAlteracao() const
{
    return opt_periodo_integral->isChecked() ? opt_periodo_integral : opt_meio_periodo;
}

// Enter leads to whichever period is already marked, the same control that focoAlteracao names for
// a change.
void movimento_falta_funcionario::dbcbo_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, focoAlteracao()); }

void movimento_falta_funcionario::opt_meio_periodo_KeyPress(int& keyAscii) { EnterPara(keyAscii, chk_abonada); }
void movimento_falta_funcionario::opt_periodo_integral_KeyPress(int& keyAscii) { EnterPara(keyAscii, chk_abonada); }
// Enter on either box goes straight to the reason; the Tab key visits both boxes.
void movimento_falta_funcionario::chk_abonada_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_motivo); }
void movimento_falta_funcionario::chk_justificada_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_motivo); }
void movimento_falta_funcionario::txt_motivo_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_ok); }

// A row of the grid chosen while browsing shows that absence.
void movimento_falta_funcionario::grid_falta_Click()
{
    // Outside browsing, loading another record would replace falta_, whose key the pending update
    // needs.
    if (estado() != Estado::Navegando) return;
    const int r = grid_falta->currentRow();
    // currentRow is -1 when no row is current, and item returns null for a cell that was never
    // filled.
    const QTableWidgetItem* item = r >= 0 ? grid_falta->item(r, 0) : nullptr;
    if (!item) return;
    // If the row has meanwhile gone from the table, the lookup fails and the screen stays as it
    // is.
    if (BuscaRegistro(item->data(Qt::UserRole).toDate(), item->data(Qt::UserRole + 1).toInt())) registroCarregado(true);
}

// Returns at the first rule broken, with the message, its title and the control concerned. The
// duplicate search comes last, after the checks that need only the fields.
Verificacao movimento_falta_funcionario::VerificaCampos()
{
    if (const Verificacao v = VerificaDataEFuncionario(); !v.valida()) return v;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!opt_meio_periodo->isChecked() && !opt_periodo_integral->isChecked())
        return {QStringLiteral("Escolha o tipo de falta."), kAtencao, opt_meio_periodo};
    if (txt_motivo->text().trimmed().isEmpty()) return {QStringLiteral("Informe o motivo."), kAtencao, txt_motivo};
    // Both boxes at once are refused; one or neither is accepted.
    if (chk_abonada->isChecked() && chk_justificada->isChecked())
        return {QStringLiteral("A situação da falta não pode ser abonada e justificada."), kAtencao, chk_abonada};
    // One absence per employee and day: told before anything is written.
    if (Duplicado(data, funcionarioDaLista()))
        return {QStringLiteral("Movimento já Cadastrado!"), QStringLiteral("Erro na Tabela: ") + kTabela.toUpper(),
                dbcbo_funcionario};
    return Verificacao::ok();
}

// Builds a complete record from the fields and inserts it or updates the existing one. A duplicate
// key is told by an exception, other failures by false.
bool movimento_falta_funcionario::GravaRegistro(bool novo)
{
    gravou_ = false;
    cMovimentoFaltaFuncionario f;
    f.Empresa = gEmpresa;
    f.Data = kvt::shell::DataDoCampo(msk_data);
    f.CodigoFuncionario = funcionarioDaLista();
    f.TipoFalta = opt_meio_periodo->isChecked() ? 1 : 2;
    f.Abonada = chk_abonada->isChecked() ? 1 : 0;
    f.Justificada = chk_justificada->isChecked() ? 1 : 0;
    f.Motivo = txt_motivo->text();
    // A change is addressed by the key in falta_, not by the fields, so moving an absence from one
    // day to another updates the same record.
    const bool feito = novo ? f.Incluir() : f.AlterarDe(gEmpresa, falta_.Data, falta_.CodigoFuncionario);
    // Another workstation may have written the same day and employee since the check.
    if (!feito && Duplicado(f.Data, f.CodigoFuncionario))
        throw std::runtime_error(QStringLiteral("Movimento já Cadastrado!").toStdString());
    if (!feito) return false;
    // Replaced only after the write succeeded; from here on the new date and employee are the key
    // for later changes.
    falta_ = f;
    gravou_ = true;
    MontaGrade();
    return true;
}

bool movimento_falta_funcionario::ExcluiRegistro()
{
    // Without a valid date on screen there is no record to delete.
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return false;
    if (!falta_.Excluir(gEmpresa, falta_.Data, falta_.CodigoFuncionario)) return false;
    ultimoSilencioso_ = true;   // the company's last absence left is shown without a word
    MontaGrade();
    return true;
}

// Taken from the controls rather than from falta_, so it describes what the screen shows at the
// time of the call.
QString movimento_falta_funcionario::DescricaoRegistro() const
{
    return QStringLiteral("Data: ") + msk_data->text() + QStringLiteral(" Funcionario: ") +
           QString::number(funcionarioDaLista()) + QStringLiteral(" Motivo: ") + txt_motivo->text();
}

}  // namespace kvt::staff
