/*
 * Builds the monthly Sintegra text file from the fuel and product entries of a period typed in the
 * dialog. The OK button checks the dates and the company, then runs a fixed table of passes that
 * share the member state. The first passes load entries into item and invoice lists and collect
 * problems; a gate then stops the run if there are any; the later passes format the records and
 * count them for the closing record. Lines go through one output buffer into a file that takes its
 * final name only at commit. A pass reports failure by throwing, and the pass loop turns that into
 * a message.
 */
#include "fiscal_reports/GeraArquivoSintegra.h"

#include "fiscal_reports/sintegra_cfop.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cEmpresa.h"
#include "records/cEntradaProduto.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/tela_processamento.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringBuilder>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace kvt::fiscal_reports {

using kvt::Currency;
namespace s = kvt::fiscal_reports::sintegra;

namespace {

// Serves both as the dialog's object name and as the screen name in the audit entry, so changing
// it changes what the audit records.
const QString kTela = QStringLiteral("GeraArquivoSintegra");
const QString kArquivo = QStringLiteral("Não foi possível processar o arquivo.");
const QString kDisquete = QStringLiteral("Não foi possível processar o disquete.");
const QString kRegistro50 = QStringLiteral("Não foi possível gravar registro tipo 50.");
const QString kPastaValidador = QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra");

// Error numbers the messages give: a value too large for its field, a text that is no number, a
// file that cannot be written.
constexpr int kErroEstouro = 6;
// Chosen by numeroErro when the refused text is empty or holds something other than digits and
// number punctuation; LeProdutos also uses it for a fuel without a product code.
constexpr int kErroTipo = 13;
constexpr int kErroArquivo = 75;
// The size in bytes, 65536, at which grava empties the buffer into the file. Lines are checked
// after they are appended, so the buffer can pass this size by the end of one line, which is why
// the reserve asks for 256 bytes more.
constexpr qsizetype kBlocoSaida = 64 * 1024;

// A pass that stopped: its message, and the row it stopped at.
struct FalhaPasso {
    // Either one of the constants above or the number the database connection gave, as falhaBanco
    // passes it on.
    int numero;
    // Shown under the error number, or left out when empty. A leading \x01 is a mark and not text:
    // it tells GeraArquivo that an invoice line failed, and it is cut off before display.
    QString detalhe;
};
// A supplier the rows name is not registered.
struct FaltaFornecedor {};
// Entries the validator would refuse: told, every case at once, before the file is written.
struct RecusaEntradas {};

// Guesses the kind of error from the refused text alone. "123456789012,50" holds digits and a
// comma, so it counts as too large (6); "12A" and an empty text count as not a number (13).
int numeroErro(const s::CampoInvalido& e)
{
    bool numero = !e.valor.isEmpty();
    for (QChar c : e.valor) numero = numero && (c.isDigit() || c == u'-' || c == u'.' || c == u',');
    return numero ? kErroEstouro : kErroTipo;
}

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Names an invoice in messages so that the user can find it: number " 123", 5 March 2024 and
// supplier 7 give "Nota 123 de 05/03/2024, fornecedor 7".
QString nomeNota(const QDate& data, const QString& numero, int fornecedor)
{
    return QStringLiteral("Nota %1 de %2, fornecedor %3").arg(numero.trimmed(), dataTexto(data)).arg(fornecedor);
}

// Must be called straight after the failed statement, because it reads the connection's last
// error, which a later statement could replace.
void falhaBanco()
{
    throw FalhaPasso{gConexao->lastErrorNumber(), gConexao->lastError()};
}

// One row of the item buffer, its fields formatted; `campoValor` names the value's column. The
// invoice's fields are those of `anterior`, the invoice's item before it, where there is one.
s::Item itemRs(const QString& cnpj, const GeraArquivoSintegra::ChaveNota& nota, const QString& cfop, const QString& cst, int item,
               const QString& produto, Currency quantidade, Currency valor, const QString& campoValor, const s::Item* anterior)
{
    const auto& [data, numero, modelo, serie, fornecedor] = nota;
    static const QString zeros12(12, u'0');
    // The four fields that belong to the invoice are formatted, and can be refused, just for its
    // first item; later items copy them. The caller must therefore pass an item of the same
    // invoice, or null.
    return {.CNPJ = anterior ? anterior->CNPJ : s::Cnpj(cnpj),
            .Modelo = anterior ? anterior->Modelo : s::Modelo(modelo),
            .Serie = anterior ? anterior->Serie : s::Serie(serie),
            .Numero = anterior ? anterior->Numero : s::NumeroNota(numero),
            .CFOP = cfop,
            .CST = s::CodigoCst(cst),
            .Item = s::Inteiro(item, 3, QStringLiteral("Item")),
            .CodigoProduto = s::Texto(produto, 14),
            .Quantidade = s::Numero(quantidade, 8, 3, QStringLiteral("Quantidade")),
            .ValorProduto = s::Numero(valor, 10, 2, campoValor),
            .ValorDesconto = zeros12,
            .BaseICMS = zeros12,
            .ValorIPI = zeros12,
            .Aliquota = QStringLiteral("0000")};
}

// Blanks and letter case are dropped before states are compared, so "pr " and "PR" are the same
// state. A blank column gives an empty text, which callers treat as unknown.
QString uf(const QString& t) { return t.trimmed().toUpper(); }

// The messages that tell what stopped a run list this many cases at most.
constexpr int kProblemasMostrados = 15;

}  // namespace

GeraArquivoSintegra::GeraArquivoSintegra(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Gera Arquivo para o Sintegra"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data_i = kvt::shell::CampoData(frm_dados, "msk_data_i");
    msk_data_f = kvt::shell::CampoData(frm_dados, "msk_data_f");
    cmd_data_i = kvt::shell::Botao(frm_dados, "cmd_data_i", QStringLiteral("..."));
    cmd_data_f = kvt::shell::Botao(frm_dados, "cmd_data_f", QStringLiteral("..."));
    for (QPushButton* b : {cmd_data_i, cmd_data_f}) b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto* grade = new QGridLayout(frm_dados);
    auto* rotuloI = new QLabel(QStringLiteral("D&ata Inicial"), frm_dados);
    rotuloI->setBuddy(msk_data_i);
    auto* rotuloF = new QLabel(QStringLiteral("Data &Final"), frm_dados);
    rotuloF->setBuddy(msk_data_f);
    grade->addWidget(rotuloI, 0, 0);
    grade->addWidget(msk_data_i, 0, 1);
    grade->addWidget(cmd_data_i, 0, 2);
    grade->addWidget(rotuloF, 1, 0);
    grade->addWidget(msk_data_f, 1, 1);
    grade->addWidget(cmd_data_f, 1, 2);

    frm_finalidade = new QGroupBox(QStringLiteral("Finalidade"), this);
    frm_finalidade->setObjectName(QStringLiteral("frm_finalidade"));
    opt_finalidade_normal = new QRadioButton(QStringLiteral("Normal"), frm_finalidade);
    opt_finalidade_normal->setObjectName(QStringLiteral("opt_finalidade_normal"));
    opt_finalidade_retificacao = new QRadioButton(QStringLiteral("Retificação"), frm_finalidade);
    opt_finalidade_retificacao->setObjectName(QStringLiteral("opt_finalidade_retificacao"));
    // One option is checked from the start, so the run needs no check for a missing choice: it
    // just asks whether the other one is checked.
    opt_finalidade_normal->setChecked(true);
    auto* opcoes = new QHBoxLayout(frm_finalidade);
    opcoes->addWidget(opt_finalidade_normal);
    opcoes->addWidget(opt_finalidade_retificacao);

    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(frm_dados);
    coluna->addWidget(frm_finalidade);
    coluna->addLayout(botoes);

    // The handlers are plain methods connected here, and a new control does nothing until it is
    // added to this chain. The object is parented to the dialog, which deletes it.
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

GeraArquivoSintegra::~GeraArquivoSintegra() = default;

// Both dates are filled in from today's date as a starting point. The user can overwrite them, so
// ValidaCampos reads the boxes again and does not rely on what was set here.
void GeraArquivoSintegra::Form_Load()
{
    unsetCursor();
    CentralizaForm(this);
    const QDate hoje = kvt::clock::today();
    msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
    msk_data_f->setText(UltimoDiaMesAnterior(hoje));
}

void GeraArquivoSintegra::Form_Activate()
{
    // Brings back the controls that cmd_ok_Click hides or disables during a run, and puts the user
    // on the first date.
    cmd_ok->setVisible(true);
    frm_dados->setEnabled(true);
    msk_data_i->setFocus();
}

// Selects the first five characters, which in a dd/MM/yyyy text are the day and month, so that
// typing replaces them and leaves the year.
void GeraArquivoSintegra::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void GeraArquivoSintegra::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }

// Key 13 is Enter: it moves on to the final date, and from there to the OK button, so the form can
// be filled from the keyboard.
void GeraArquivoSintegra::msk_data_i_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) msk_data_f->setFocus();
}

void GeraArquivoSintegra::msk_data_f_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_ok->setFocus();
}

void GeraArquivoSintegra::cmd_data_i_Click()
{
    // Picking a whole period fills both boxes, so focus skips to OK; a single date still leaves
    // the final date to enter. With no choice the focus stays where it is.
    switch (kvt::shell::CalendarioDaCaixa(msk_data_i, msk_data_i, msk_data_f)) {
    case kvt::shell::EscolhaCalendario::Periodo: cmd_ok->setFocus(); break;
    case kvt::shell::EscolhaCalendario::Data: msk_data_f->setFocus(); break;
    case kvt::shell::EscolhaCalendario::Nenhuma: break;
    }
}

void GeraArquivoSintegra::cmd_data_f_Click()
{
    if (kvt::shell::CalendarioDaCaixa(msk_data_f, msk_data_i, msk_data_f) != kvt::shell::EscolhaCalendario::Nenhuma)
        cmd_ok->setFocus();
}

void GeraArquivoSintegra::cmd_sair_Click() { close(); }

// Checks run from the single fields to their relation, since the order and whole-month tests need
// two valid dates. The members that the passes read are assigned at the end, after every check has
// passed, so a refusal leaves the previous values in place.
bool GeraArquivoSintegra::ValidaCampos()
{
    const QDate i = kvt::shell::DataDoCampo(msk_data_i);
    const QDate f = kvt::shell::DataDoCampo(msk_data_f);
    if (!i.isValid()) return kvt::shell::RecusaCampo(QStringLiteral("Informe a data inicial."), msk_data_i);
    if (!f.isValid()) return kvt::shell::RecusaCampo(QStringLiteral("Informe a data final."), msk_data_f);
    if (f < i)
        return kvt::shell::RecusaCampo(
            QStringLiteral("Data final deve ser maior ou igual a ") + msk_data_i->text() + u'.', msk_data_f);
    // The validator takes one whole month a file.
    if (i.day() != 1 || f != i.addMonths(1).addDays(-1))
        return kvt::shell::RecusaCampo(
            QStringLiteral("O período deve ser um mês inteiro, do primeiro ao último dia do mês."), msk_data_i);
    // The company is read again on each run, so changes to its record since the dialog was opened
    // reach the file.
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) {
        kvt::ui::MsgBox(QStringLiteral("Empresa não cadastrada!\nEmpresa = ") + QString::number(gEmpresa),
                        kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        cmd_sair->setFocus();
        return false;
    }
    // From here on the passes and the file name use these copies. The text boxes are read again
    // just for the audit entry.
    inicial_ = i;
    final_ = f;
    empresa_ = {.cgc = e.CGC, .inscricao = e.InscricaoEstadual, .nome = e.Nome, .cidade = e.Cidade, .uf = e.UF,
                .telefone = e.Telefone, .endereco = e.Endereco, .bairro = e.Bairro, .cep = e.Cep, .contato = e.Contato};
    return true;
}

QString GeraArquivoSintegra::NomeArquivoSintegra() const { return s::NomeArquivoSintegra(inicial_, empresa_.nome); }

Currency GeraArquivoSintegra::AliquotaItemICMS(int codigoAliquota)
{
    // Many products share a rate code, so each code is looked up once per run. A code that is not
    // found is stored as zero too, and is not queried again.
    if (auto a = aliquotas_.find(codigoAliquota); a != aliquotas_.end()) return a->second;
    cAliquota a;
    const Currency taxa = a.LocalizarCodigoAliquota(codigoAliquota) ? a.AliquotaImposto : Currency();
    aliquotas_[codigoAliquota] = taxa;
    return taxa;
}

// Nothing is deleted or disabled until the input is accepted. GeraArquivo shows the failures its
// passes throw and returns normally, so the lines after it restore the form whether or not a file
// was made.
void GeraArquivoSintegra::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    ApagaArquivosValidador();
    cmd_ok->setVisible(false);
    frm_dados->setEnabled(false);
    GeraArquivo();
    cmd_ok->setVisible(true);
    frm_dados->setEnabled(true);
    cmd_sair->setFocus();
}

// The public validator's work files, in its own folder only.
void GeraArquivoSintegra::ApagaArquivosValidador()
{
    QDir pasta(kvt::paths::toLocal(kPastaValidador));
    // A machine without this folder has nothing to clear, and the run goes on.
    if (!pasta.exists()) return;
    // Limited to plain files whose name starts with NFTEMP: folders and symbolic links are left
    // out, while hidden files are included.
    const auto arquivos = pasta.entryInfoList({QStringLiteral("NFTEMP*")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& f : arquivos) QFile::remove(f.absoluteFilePath());
}

void GeraArquivoSintegra::GeraArquivo()
{
    // QSaveFile writes to a temporary file and takes over the final name at commit, so a run that
    // stops halfway leaves an earlier file of the same name as it was.
    QSaveFile arquivo(kvt::paths::toLocal(NomeArquivoSintegra()));
    // The member points at a local object, so every way out of this method sets it back to null;
    // grava and despeja work only while it is set.
    arquivo_ = &arquivo;
    // The dialog stays open after a run and can start another, so the counters, caches and problem
    // lists start empty. Leftover counters would make the totals in the last record wrong.
    n50_ = n54_ = n70_ = n75_ = 0;
    fornecedores_.clear();
    fornecedoresLidos_ = false;
    produtosCombustivel_.clear();
    aliquotas_.clear();
    produtos_.clear();
    produtosLidos_.clear();
    origemProduto_.clear();
    problemas_.clear();
    problemasVistos_.clear();
    // The name and text are what the message shows if the step fails, and the name need not match
    // the method: the step that checks entries reports itself as GeraArquivo. The text is held by
    // reference, which works because the constants outlive the table.
    struct Passo {
        const char* nome;
        const QString& texto;
        void (GeraArquivoSintegra::*roda)();
    };
    // The order matters. Both loading steps need the cleared lists, LeProdutos needs all items,
    // and ConfereEntradas must come before the first step that writes. The writing steps set the
    // record order in the file: 10 and 11, 50, 54, 70, 75, 90. The last one needs the final
    // counts.
    const Passo passos[] = {
        {"GeraArquivo", kDisquete, &GeraArquivoSintegra::CriaRsItem},
        {"GeraRsItemEntradaCombustivel", kArquivo, &GeraArquivoSintegra::GeraRsItemEntradaCombustivel},
        {"GeraRsItemEntradaProduto", kArquivo, &GeraArquivoSintegra::GeraRsItemEntradaProduto},
        {"GravaArquivoRegistro75", kArquivo, &GeraArquivoSintegra::LeProdutos},
        {"GeraArquivo", kDisquete, &GeraArquivoSintegra::ConfereEntradas},
        {"GravaArquivoRegistro10e11", kDisquete, &GeraArquivoSintegra::GravaArquivoRegistro10e11},
        {"LoopRsEntradaCombustivel", kArquivo, &GeraArquivoSintegra::LoopRsEntradaCombustivel},
        {"GravaArquivoRegistro54", kArquivo, &GeraArquivoSintegra::GravaArquivoRegistro54},
        {"LoopRsEntradaCombustivel", kArquivo, &GeraArquivoSintegra::GravaArquivoRegistro70},
        {"GravaArquivoRegistro75", kArquivo, &GeraArquivoSintegra::GravaArquivoRegistro75},
        {"GravaArquivoRegistro90", kArquivo, &GeraArquivoSintegra::GravaArquivoRegistro90},
    };
    const auto falha = [](const QString& texto, const QString& titulo, const FalhaPasso& f) {
        QString m = texto + u'\n' + QStringLiteral("Erro de número ") + QString::number(f.numero);
        if (!f.detalhe.isEmpty()) m += u'\n' + f.detalhe;
        kvt::ui::MsgBox(m, kvt::ui::vbCritical, titulo);
    };
    // Drops what an earlier run may have left when it stopped with lines still in the buffer;
    // otherwise they would open the new file.
    saida_.resize(0);
    saida_.reserve(kBlocoSaida + 256);
    // The device's own buffering is off because saida_ already gathers the lines into large
    // blocks.
    const bool aberto = arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!aberto) {
        falha(kDisquete, QStringLiteral("GeraArquivo"), {kErroArquivo, arquivo.errorString()});
        arquivo_ = nullptr;
        return;
    }
    for (const Passo& p : passos) {
        QString titulo = QString::fromLatin1(p.nome);
        try {
            (this->*p.roda)();
        } catch (const FaltaFornecedor&) {
            // Discards the temporary file. The buffered lines stay in memory and are dropped at
            // the start of the next run.
            arquivo.cancelWriting();
            arquivo_ = nullptr;
            kvt::ui::MsgBox(QStringLiteral("Fornecedor não cadastrado!"), kvt::ui::vbCritical,
                            QStringLiteral("Erro na geração do arquivo!"));
            return;
        } catch (const RecusaEntradas&) {
            arquivo.cancelWriting();
            arquivo_ = nullptr;
            // With 18 problems the message lists the first 15 and ends with "... e mais 3."; with
            // 15 or fewer it lists them all without that line.
            QStringList mostrados = problemas_.mid(0, kProblemasMostrados);
            if (problemas_.size() > kProblemasMostrados)
                mostrados << QStringLiteral("... e mais %1.").arg(problemas_.size() - kProblemasMostrados);
            kvt::ui::MsgBox(QStringLiteral("O arquivo não foi gerado. Corrija as entradas:\n") + mostrados.join(u'\n'),
                            kvt::ui::vbCritical, QStringLiteral("Erro na geração do arquivo!"));
            return;
        } catch (const FalhaPasso& f) {
            arquivo.cancelWriting();
            arquivo_ = nullptr;
            // An invoice line tells its own pass.
            if (f.detalhe.startsWith(u'\x01'))
                falha(kRegistro50, QStringLiteral("GravaArquivoRegistro50Ent"), {f.numero, f.detalhe.mid(1)});
            else
                falha(p.texto, titulo, f);
            return;
        }
    }
    // The last lines, written with the file's closing, fail as it does.
    const bool escrito = arquivo.write(saida_) == saida_.size();
    saida_.resize(0);
    arquivo_ = nullptr;
    // Commit is tried only if the last block was written whole; it also fails if an earlier write
    // went wrong. Until it succeeds no file exists under the final name, so the success message
    // and the audit come after it.
    if (!escrito || !arquivo.commit()) {
        falha(kDisquete, QStringLiteral("GeraArquivo"), {kErroArquivo, arquivo.errorString()});
        return;
    }
    // The run is audited with the file it wrote, and the user told where to find it.
    const QString caminho = QDir::toNativeSeparators(QFileInfo(arquivo.fileName()).absoluteFilePath());
    GravaAuditoria(1, kTela, kvt::shell::AuditoriaProcessamento,
                   QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() +
                       QStringLiteral(" Arquivo:") + caminho);
    kvt::ui::MsgBox(QStringLiteral("O arquivo foi gerado com sucesso.\n") + caminho, kvt::ui::vbExclamation,
                    QStringLiteral("Fim de Geração de Arquivo!"));
}

// Empties what the two loading steps append to. Both add to the same item list, so it is cleared
// here once and not in either of them.
void GeraArquivoSintegra::CriaRsItem()
{
    RsItem.clear();
    notasCombustivel_.clear();
    notasProduto_.clear();
}

void GeraArquivoSintegra::grava(const QString& linha)
{
    // Remembers where this line starts, so that it can be measured after encoding and taken out
    // again if its length is wrong.
    const qsizetype antes = saida_.size();
    kvt::codec::appendWindows1252(saida_, linha);
    saida_.append("\r\n", 2);
    // Each record has a fixed length plus the two bytes of the line end. The length is measured on
    // the encoded bytes, so a field that is too wide or too narrow is caught here whichever
    // function built it.
    if (saida_.size() - antes != s::kTamanhoLinha + 2) {
        // Removes the refused line, so the buffer holds whole lines only.
        saida_.truncate(antes);
        throw FalhaPasso{kErroEstouro, linha};
    }
    // Written a few hundred lines at a time, as a file's own buffer would.
    if (saida_.size() >= kBlocoSaida) despeja();
}

void GeraArquivoSintegra::despeja()
{
    // A short write counts as a failure. The buffer is emptied after success, and resizing to zero
    // lets the next block reuse it.
    if (arquivo_->write(saida_) != saida_.size()) throw FalhaPasso{kErroArquivo, arquivo_->errorString()};
    saida_.resize(0);
}

// Returns a pointer into the map, not a copy. It stays valid for the run because the map is filled
// once and then only searched. It does not return null: an unknown code throws and ends the run.
const GeraArquivoSintegra::Fornecedor* GeraArquivoSintegra::fornecedor(int codigo)
{
    // The company's suppliers, read in one statement at the run's first lookup.
    if (!fornecedoresLidos_) {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Codigo, CGC, [Inscricao Estadual], Estado FROM Fornecedor WHERE Empresa = ?"), {gEmpresa});
        if (rs.failed()) falhaBanco();
        for (int r = 0; r < rs.count(); ++r)
            fornecedores_[rs.at(r, 0).toInt()] = {rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString()};
        // Set only after a successful read, so a database failure is not taken for an empty
        // supplier list.
        fornecedoresLidos_ = true;
    }
    const auto it = fornecedores_.find(codigo);
    if (it == fornecedores_.end()) throw FaltaFornecedor{};
    return &it->second;
}

// Has three answers: true, false, or none when either state is blank. The caller decides what an
// unknown state means.
std::optional<bool> GeraArquivoSintegra::deOutroEstado(const Fornecedor& f) const
{
    const QString deLa = uf(f.uf), daqui = uf(empresa_.uf);
    if (deLa.isEmpty() || daqui.isEmpty()) return std::nullopt;
    return deLa != daqui;
}

QString GeraArquivoSintegra::cfopCombustivel(const Fornecedor& f) const
{
    // The first digit tells where the purchase came from: 1 within the state, 2 from another. A
    // supplier in SP and a company in PR give 2652; the same state, or one left blank, gives 1652.
    return deOutroEstado(f).value_or(false) ? QStringLiteral("2652") : QStringLiteral("1652");
}

QString GeraArquivoSintegra::OrigemNota::texto() const
{
    return (combustivel ? QStringLiteral("Entrada de combustível, ") : QStringLiteral("Entrada de produtos, ")) +
           nomeNota(data, numero, fornecedor);
}

// Collects what an entry lacks instead of stopping at the first case, so the user sees all
// problems in one message. False means the caller must skip the line; the run itself is stopped
// later by ConfereEntradas.
bool GeraArquivoSintegra::confere(const OrigemNota& origem, const QString& cfop, const QString& modelo, const QString& serie,
                                  const Fornecedor& f)
{
    QStringList faltam;
    if (cfop.isEmpty()) faltam << QStringLiteral("CFOP");
    // Called just for its check: the formatted text is dropped, and a refusal becomes a missing
    // field here instead of ending the run.
    try {
        s::Modelo(modelo);
    } catch (const s::CampoInvalido&) {
        faltam << QStringLiteral("modelo");
    }
    if (serie.trimmed().isEmpty()) faltam << QStringLiteral("série");
    QString problema;
    if (!faltam.isEmpty()) {
        // Builds the list in words. With all three missing, the last is taken off and the others
        // joined: "falta informar CFOP, modelo e série." With one missing there is no "e".
        const QString ultimo = faltam.takeLast();
        problema = QStringLiteral("falta informar ") + (faltam.isEmpty() ? ultimo : faltam.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo) + u'.';
    } else if (const auto recusa = s::RecusaCfopCompra(cfop, s::Modelo(modelo), uf(f.uf), uf(empresa_.uf))) {
        problema = *recusa;
    }
    if (problema.isEmpty()) return true;
    const QString texto = origem.texto() + QStringLiteral(": ") + problema;
    // An invoice with several lines would give the same text for each, so the set lets it into the
    // list once.
    if (problemasVistos_.insert(texto).second) problemas_ << texto;
    return false;
}

// A fuel type made of digits is taken as the product code itself. Other types are looked up
// through the nozzles and cached; one that is not found is cached as blank, which LeProdutos later
// turns into a failure.
QString GeraArquivoSintegra::produtoDoCombustivel(const QString& tipo)
{
    const QString t = tipo.trimmed();
    bool numero = !t.isEmpty();
    for (QChar c : t) numero = numero && c.isDigit();
    if (numero) return t;
    // The nozzles hold the fuel code as the deliveries do ("G " with its blank).
    auto it = produtosCombustivel_.find(tipo);
    if (it == produtosCombustivel_.end()) {
        cBomba b;
        it = produtosCombustivel_.emplace(tipo, b.LocalizarCombustivel(gEmpresa, tipo) ? QString::number(b.CodigoProduto) : QString()).first;
    }
    return it->second;
}

void GeraArquivoSintegra::GeraRsItemEntradaCombustivel()
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT Data, [Tipo de Combustivel], [Numero da Nota], [Codigo do Fornecedor], [Valor do Litro],
 Quantidade, [Valor da Entrada], Modelo, Serie, Ordem, CFOP, CST FROM Entrada_Combustivel_LMC
 WHERE Empresa = ? AND Data BETWEEN ? AND ?)"),
        {gEmpresa, inicial_, final_});
    if (rs.failed()) falhaBanco();
    // The rows are copied out before being grouped, so that the sorting and grouping code is
    // shared with the product entries.
    std::vector<LinhaItem> linhas;
    linhas.reserve(size_t(rs.count()));
    // The key is built as date, number, model, series and supplier, which is not the order of the
    // columns in the statement; a change to the SELECT list must be matched in these indexes.
    for (int i = 0; i < rs.count(); ++i)
        linhas.push_back({{rs.at(i, 0).toDate(), rs.at(i, 2).toString(), rs.at(i, 7).toString(), rs.at(i, 8).toString(),
                           rs.at(i, 3).toInt()},
                          rs.at(i, 9).toInt64(), rs.at(i, 1).toString(), s::CodigoCfop(rs.at(i, 10).toString()),
                          rs.at(i, 11).toString(), rs.at(i, 5).toCurrency(), rs.at(i, 6).toCurrency()});
    AcrescentaItens(linhas, true);
}

// Turns sorted lines into two things: invoice totals per CFOP in the list for its kind, and items
// in RsItem. It works in a single pass that relies on the lines of one invoice being next to each
// other.
void GeraArquivoSintegra::AcrescentaItens(std::vector<LinhaItem>& linhas, bool combustivel)
{
    // In memory, so both engines give the same order whatever their text collation.
    std::sort(linhas.begin(), linhas.end(), [](const LinhaItem& a, const LinhaItem& b) {
        // The invoice key comes first so that its lines are adjacent, which the change test below
        // depends on. The remaining fields decide the item numbers, so the same data is numbered
        // the same way each time.
        return std::tie(a.nota, a.ordem, a.codigo, a.cfop) < std::tie(b.nota, b.ordem, b.codigo, b.cfop);
    });
    std::vector<NotaPeriodo>& notas = combustivel ? notasCombustivel_ : notasProduto_;
    // Starts empty, and an empty value differs from any key, so the first line always opens an
    // invoice.
    std::optional<ChaveNota> anterior;
    int item = 0;
    // A document is one invoice line per CFOP it holds, its amount the sum of its lines.
    std::map<QString, size_t> notaPorCfop;
    // The freight an invoice charges, one item 991 per invoice line: its fields and its amount.
    std::map<size_t, std::pair<s::Item, Currency>> fretes;
    // Points at the invoice's first item, whose formatted fields the later ones copy.
    const s::Item* primeiro = nullptr;
    // Keeps that pointer valid: a line adds at most one item here, so the list does not grow past
    // this reserve and its elements do not move. Code that adds more items per line must raise it.
    RsItem.reserve(RsItem.size() + linhas.size());
    for (const LinhaItem& l : linhas) {
        const auto& [data, numero, modelo, serie, codigo] = l.nota;
        try {
            const Fornecedor* f = fornecedor(codigo);
            const bool nova = l.nota != anterior;
            anterior = l.nota;
            if (nova) {
                item = 0;
                notaPorCfop.clear();
                primeiro = nullptr;
            }
            // A fuel entry without a CFOP gets one from the supplier's state. A product entry gets
            // no such default, so a blank one is reported by confere.
            const QString cfop = combustivel && l.cfop.isEmpty() ? cfopCombustivel(*f) : l.cfop;
            const OrigemNota origem{combustivel, data, numero, codigo};
            // A refused line is left out of totals and items, which does no harm to the file
            // because its problem stops the run before anything is written.
            if (!confere(origem, cfop, modelo, serie, *f)) continue;
            // The index is taken before the invoice is added: with 4 in the list a new CFOP gets
            // index 4, and the push that follows fills that place. Later lines of the same
            // document and CFOP find index 4 and add to its total.
            auto [grupo, novoGrupo] = notaPorCfop.try_emplace(cfop, notas.size());
            if (novoGrupo) notas.push_back({data, numero, modelo, serie, cfop, codigo, {}});
            // Comes before the freight branches on purpose: freight bills and freight charged on
            // an invoice count in the document's amount even though they make no ordinary item.
            notas[grupo->second].total += l.valor;
            // A freight bill has no items: register 70 is the whole document.
            if (s::EhConhecimentoFrete(cfop)) continue;
            const QString campoValor = combustivel ? QStringLiteral("Valor da Entrada") : QStringLiteral("Total do Custo");
            if (!combustivel && ehFrete(l.codigo)) {
                // Charges of 10.00 and 5.00 under the same CFOP share one entry and add up to
                // 15.00. The fields are formatted on the first one, with the amount left for the
                // end.
                auto [frete, novoFrete] = fretes.try_emplace(grupo->second);
                if (novoFrete)
                    frete->second.first = itemRs(f->cnpj, l.nota, cfop, QString(), s::kItemFrete, QString(), {}, {}, campoValor, primeiro);
                frete->second.second += l.valor;
                // The result is not used. The call refuses a sum too large for its field while the
                // invoice is still known; the conversion after the loop is outside the try.
                s::Numero(frete->second.second, 10, 2, campoValor);
                continue;
            }
            RsItem.push_back(itemRs(f->cnpj, l.nota, cfop, combustivel ? l.cst : QString(), ++item,
                                    combustivel ? produtoDoCombustivel(l.codigo) : l.codigo, l.quantidade, l.valor, campoValor,
                                    primeiro));
            // Set by ordinary items only. Freight is kept in its own map, so an invoice that
            // begins with freight still formats its fields again for its first item.
            if (!primeiro) primeiro = &RsItem.back();
            // Keeps the first entry that named the product, so that LeProdutos can say where an
            // unregistered code comes from.
            origemProduto_.try_emplace(RsItem.back().CodigoProduto, origem);
        } catch (const s::CampoInvalido& e) {
            // The field error knows just its name and value; the invoice is added here, where it
            // is still known.
            throw FalhaPasso{numeroErro(e), nomeNota(data, numero, codigo) + QStringLiteral(": ") + e.campo + QStringLiteral(" = ") + e.valor};
        }
    }
    // The freight charged on an invoice is its item 991: no product, its amount as an expense.
    for (auto& [grupo, frete] : fretes) {
        frete.first.ValorDesconto = s::Numero(frete.second, 10, 2, QStringLiteral("Total do Custo"));
        // Freight items come after all the others whatever their invoice. GravaArquivoRegistro54
        // sorts the list, which puts them back with their invoice.
        RsItem.push_back(std::move(frete.first));
    }
}

void GeraArquivoSintegra::GeraRsItemEntradaProduto()
{
    // Reads just the entries of the normal type; the other types do not reach the file.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT [Data da Entrada], [Codigo do Produto], [Numero do Documento], [Codigo do Fornecedor],
 Quantidade, [Total do Custo], CFOP, Modelo, Serie FROM Entrada_Produto
 WHERE Empresa = ? AND [Data da Entrada] BETWEEN ? AND ? AND [Tipo da Entrada] = ?)"),
        {gEmpresa, inicial_, final_, int(EntradaNormal)});
    if (rs.failed()) falhaBanco();
    std::vector<LinhaItem> linhas;
    linhas.reserve(size_t(rs.count()));
    QStringList codigos;
    for (int i = 0; i < rs.count(); ++i) {
        // The product code is stored twice: as a number it orders the items of an invoice, so 9
        // comes before 10, and as text it goes into the item.
        linhas.push_back({{rs.at(i, 0).toDate(), rs.at(i, 2).toString(), rs.at(i, 7).toString(), rs.at(i, 8).toString(),
                           rs.at(i, 3).toInt()},
                          rs.at(i, 1).toInt64(), rs.at(i, 1).toString(), s::CodigoCfop(rs.at(i, 6).toString()), QString(),
                          rs.at(i, 4).toCurrency(), rs.at(i, 5).toCurrency()});
        codigos << linhas.back().codigo;
    }
    // The products first: a freight charged on an invoice is no item of its own.
    codigos.removeDuplicates();
    // Must run before the lines are grouped, because ehFrete looks at the product names loaded
    // here.
    leProdutos(codigos);
    // The invoices are the lines' groups, as the fuel ones: the header keeps one CFOP and one
    // supplier for a document that may hold two.
    AcrescentaItens(linhas, false);
    // Date has to stay the first key, since GravaNotas walks the list day by day. Reordering is
    // possible now because the positions AcrescentaItens kept in the list are no longer in use.
    std::sort(notasProduto_.begin(), notasProduto_.end(), [](const NotaPeriodo& a, const NotaPeriodo& b) {
        return std::tie(a.data, a.numero, a.cfop, a.modelo, a.serie, a.fornecedor) <
               std::tie(b.data, b.numero, b.cfop, b.modelo, b.serie, b.fornecedor);
    });
}

// Freight is recognised by the product's name, in any letter case: "Frete s/ compra" counts. A
// product not loaded is not freight, so it stays an ordinary item and LeProdutos reports it.
bool GeraArquivoSintegra::ehFrete(const QString& codigo) const
{
    const auto p = produtos_.find(codigo.trimmed().toLongLong());
    return p != produtos_.end() && p->second.nome.toUpper().contains(QStringLiteral("FRETE"));
}

void GeraArquivoSintegra::leProdutos(const QStringList& codigos)
{
    kvt::db::Params numeros;
    for (const QString& codigo : codigos) {
        const qint64 numero = codigo.trimmed().toLongLong();
        // Codes already asked for are skipped, found or not, so the second call of a run queries
        // just the new ones, such as the fuels.
        if (produtosLidos_.insert(numero).second) numeros.push_back(static_cast<long long>(numero));
    }
    // A few hundred a statement.
    constexpr size_t kPorLeitura = 500;
    for (size_t i = 0; i < numeros.size(); i += kPorLeitura) {
        // 1200 codes make three statements, with 500, 500 and 200 parameters. The placeholders are
        // counted from the batch, so both match in the last, shorter one.
        const kvt::db::Params lote(numeros.begin() + qsizetype(i), numeros.begin() + qsizetype(std::min(numeros.size(), i + kPorLeitura)));
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Codigo, Nome, Unidade, [Codigo da Aliquota] FROM Produto WHERE Codigo IN (") +
                QStringList(qsizetype(lote.size()), QStringLiteral("?")).join(u',') + u')',
            lote);
        // Without this stop, a failed read would make registered products look unregistered.
        if (rs.failed()) falhaBanco();
        for (int r = 0; r < rs.count(); ++r)
            produtos_[rs.at(r, 0).toInt64()] = {rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toInt()};
    }
}

void GeraArquivoSintegra::LeProdutos()
{
    // Fills the member list that GravaArquivoRegistro75 later walks, so the order made here is the
    // order of those records.
    QStringList& codigos = codigosProdutos_;
    codigos.clear();
    for (const auto& i : RsItem)
        if (!s::EhItemDespesa(i.Item)) codigos << i.CodigoProduto;
    // Expense items such as freight have no product and were left out above. The codes are sorted
    // as text.
    codigos.sort();
    codigos.removeDuplicates();
    for (const QString& codigo : codigos) {
        bool ok = false;
        codigo.trimmed().toLongLong(&ok);
        if (ok) continue;
        // Only a fuel that no nozzle serves leaves its product code blank.
        QString combustivel;
        // If several fuels have no nozzle, the last one in the map is named; the others show up in
        // later runs, once this one has a product.
        for (const auto& [tipo, produtoTipo] : produtosCombustivel_)
            if (produtoTipo.isEmpty()) combustivel = tipo;
        throw FalhaPasso{kErroTipo, QStringLiteral("Combustível %1 sem bico: Código do produto = \"%2\"").arg(combustivel.trimmed(), codigo.trimmed())};
    }
    // Product codes were loaded with their entries; this adds the ones that came from the fuels.
    leProdutos(codigos);
    // Every product of an item needs its register 75: one that is not registered is told.
    for (const QString& codigo : codigos)
        if (!produtos_.count(codigo.trimmed().toLongLong()))
            problemas_ << origemProduto_[codigo].texto() + QStringLiteral(": produto não cadastrado (Codigo=") + codigo.trimmed() +
                              QStringLiteral(").");
}

// Runs after all loading, so problems from both kinds of entries and from products reach the user
// together, and before the first record is written.
void GeraArquivoSintegra::ConfereEntradas()
{
    if (!problemas_.isEmpty()) throw RecusaEntradas{};
}

void GeraArquivoSintegra::GravaArquivoRegistro10e11()
{
    // Both settings are optional: one that is not registered is passed on as an empty text.
    cParametro p;
    const QString endereco = p.LocalizarNome(gEmpresa, QStringLiteral("EnderecoRegistro11")) ? p.ValorTexto.trimmed() : QString();
    const QString numero = p.LocalizarNome(gEmpresa, QStringLiteral("NumeroRegistro11")) ? p.ValorTexto : QString();
    try {
        grava(s::Registro10(empresa_, inicial_, final_, opt_finalidade_retificacao->isChecked()));
        grava(s::Registro11(empresa_, endereco, numero));
    } catch (const s::CampoInvalido& e) {
        throw FalhaPasso{numeroErro(e), e.campo + QStringLiteral(" = ") + e.valor};
    }
}

// Called twice over the same lists, once for invoices and once for freight bills, because the two
// kinds go to different places in the file.
void GeraArquivoSintegra::GravaNotas(bool fretes)
{
    // Both lists are in date order: each day's fuel invoices, then its product invoices.
    auto c = notasCombustivel_.begin();
    auto p = notasProduto_.begin();
    // The cursors move past the records of the day whether written or not. With fuel invoices on
    // days 1 and 3 and product invoices on 1 and 2, the order is fuel 1, product 1, product 2,
    // fuel 3. A list out of date order would leave its cursor stuck and the rest unwritten.
    for (QDate dia = inicial_; dia <= final_; dia = dia.addDays(1)) {
        for (; c != notasCombustivel_.end() && c->data == dia; ++c)
            if (s::EhConhecimentoFrete(c->cfop) == fretes) GravaArquivoRegistro50Ent(*c);
        for (; p != notasProduto_.end() && p->data == dia; ++p)
            if (s::EhConhecimentoFrete(p->cfop) == fretes) GravaArquivoRegistro50Ent(*p);
    }
}

// The invoices; the freight bills wait for their own place after the items.
void GeraArquivoSintegra::LoopRsEntradaCombustivel() { GravaNotas(false); }

void GeraArquivoSintegra::GravaArquivoRegistro70() { GravaNotas(true); }

// Writes one record and puts the \x01 mark on its failures, so that GeraArquivo reports them with
// the invoice message. The supplier lookup is outside the try because its exception has a handler
// of its own there.
void GeraArquivoSintegra::GravaArquivoRegistro50Ent(const NotaPeriodo& nota)
{
    const Fornecedor* f = fornecedor(nota.fornecedor);
    try {
        const bool frete = s::EhConhecimentoFrete(nota.cfop);
        const s::Nota n{.cnpj = s::Cnpj(f->cnpj),
                        .inscricao = s::FormataInscricaoEstadual(f->inscricao),
                        .uf = f->uf.trimmed(),
                        .modelo = s::Modelo(nota.modelo),
                        .serie = s::Serie(nota.serie),
                        .numero = s::NumeroNota(nota.numero),
                        .cfop = nota.cfop,
                        .data = nota.data,
                        .total = nota.total};
        grava(frete ? s::Registro70(n) : s::Registro50(n));
        // Counted after the write, so a refused line does not enter the totals.
        ++(frete ? n70_ : n50_);
    } catch (const s::CampoInvalido& e) {
        throw FalhaPasso{numeroErro(e), u'\x01' + nomeNota(nota.data, nota.numero, nota.fornecedor) + QStringLiteral(": ") +
                                            e.campo + QStringLiteral(" = ") + e.valor};
    } catch (const FalhaPasso& e) {
        // This one comes from grava and carries the whole line as detail; it gets the mark like
        // the field errors.
        throw FalhaPasso{e.numero, u'\x01' + e.detalhe};
    }
}

// Sorts pointers, not the items, with a byte key per item to avoid repeated string comparisons.
// RsItem must not change while the pointers are in use.
void GeraArquivoSintegra::GravaArquivoRegistro54()
{
    // In the order of supplier, series, number and item as written: fields of fixed width, so
    // their code units joined, high byte first, sort as the four in turn.
    constexpr int kLarguras[] = {14, 3, 6, 3};
    using Chave = std::array<unsigned char, 2 * (14 + 3 + 6 + 3)>;
    std::vector<std::pair<Chave, const s::Item*>> ordem;
    ordem.reserve(RsItem.size());
    bool porChave = true;
    for (const auto& i : RsItem) {
        // Holds 26 characters of two bytes, 52 in all. "A" is stored as 00 41, so comparing bytes
        // gives the same order as comparing characters.
        Chave chave{};
        size_t k = 0;
        int n = 0;
        for (const QString* campo : {&i.CNPJ, &i.Serie, &i.Numero, &i.Item}) {
            // One field of another width turns the keys off for the whole list, not just for that
            // item. The break also keeps a wider field from being written past the end of the key.
            porChave = porChave && campo->size() == kLarguras[n++];
            if (!porChave) break;
            for (const QChar c : *campo) {
                chave[k++] = static_cast<unsigned char>(c.unicode() >> 8);
                chave[k++] = static_cast<unsigned char>(c.unicode() & 0xFF);
            }
        }
        // The key is stored even if incomplete, since the comparison then ignores it and uses the
        // item pointer.
        ordem.emplace_back(chave, &i);
    }
    // A field of another width: the fields compared in turn.
    std::stable_sort(ordem.begin(), ordem.end(), [porChave](const auto& x, const auto& y) {
        // Freight items of one invoice under different CFOPs are equal in all four fields; the
        // stable sort keeps them in the order they were added.
        if (porChave) return std::memcmp(x.first.data(), y.first.data(), x.first.size()) < 0;
        const s::Item* a = x.second;
        const s::Item* b = y.second;
        return std::tie(a->CNPJ, a->Serie, a->Numero, a->Item) < std::tie(b->CNPJ, b->Serie, b->Numero, b->Item);
    });
    // Decided by the first day of the period: July 2007 gives false, August 2007 gives true, and
    // the same value goes to every item record of the run.
    const bool zerada = inicial_ >= QDate(2007, 8, 1);
    for (const auto& [chave, i] : ordem) {
        grava(s::Registro54(*i, zerada));
        ++n54_;
    }
}

void GeraArquivoSintegra::GravaArquivoRegistro75()
{
    // Every product an item names: the validator wants each one's line.
    for (const QString& codigo : codigosProdutos_) {
        const auto p = produtos_.find(codigo.trimmed().toLongLong());
        if (p == produtos_.end()) continue;   // told before the file was written
        try {
            grava(s::Registro75(inicial_, final_, codigo, p->second.nome, p->second.unidade, AliquotaItemICMS(p->second.aliquota)));
        } catch (const s::CampoInvalido& e) {
            // Names the product, because the same bad name, unit or rate would otherwise be hard
            // to trace to its record.
            throw FalhaPasso{numeroErro(e), QStringLiteral("Produto ") + codigo.trimmed() + QStringLiteral(": ") + e.campo +
                                                QStringLiteral(" = ") + e.valor};
        }
        ++n75_;
    }
}

// Must be the last step: it reports the four counters, which are complete only after the other
// records are written.
void GeraArquivoSintegra::GravaArquivoRegistro90()
{
    try {
        grava(s::Registro90(empresa_.cgc, empresa_.inscricao, {{50, n50_}, {54, n54_}, {70, n70_}, {75, n75_}}));
    } catch (const s::CampoInvalido& e) {
        throw FalhaPasso{numeroErro(e), e.campo + QStringLiteral(" = ") + e.valor};
    }
}

}  // namespace kvt::fiscal_reports
