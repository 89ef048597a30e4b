/*
 * Turns the emission screen and the registers of company and employee into a filled document and
 * hands it to a word processor. GeraRelatorio first settles which employee is meant, then has the
 * values written to a one-row table and read back into dados_, and opens a document only when that
 * succeeded. The template is filled from the values read back, not from the screen. One list of
 * column names drives the table's creation, the update, the reading and the field names of the
 * templates, so the values must be supplied in that list's order.
 */
#include "staff/emissao_kit_documento_funcionario.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kvt::staff {

using namespace kvt::shell;

// The position in this table is the type number: the list keeps it as item data, and it picks the
// template again later. The second text is a file name without its extension and must match the
// file on disk letter for letter, odd spellings included; it also begins the name of the filled
// document. A change in the number of rows has to reach the bounds check and the loop that fills
// the list, which both spell out 8.
const TipoDocumentoFuncionario kTiposDocumentoFuncionario[8] = {
    {"Acordo de Compensação de Horas de Trabalho", "ACORDO_DE_COMPENSAÇÃO_DE_HORAS_DE_TRABALHO"},
    {"Acordo de Prorrogação de Hora", "ACORDO_DE_PRORROGAÇAO_DE_HORA"},
    {"Contrato de Trabalho de Experiência", "CONTRATO_DE_TRABALHO_A_TÍTULO_DE_EXPERIÊNCI1"},
    {"Kit de Admissão de Funcionário", "KIT_DE_ADMISSÃO_DE_FUNCIONÁRIO"},
    {"Opção de Desistência de Vale Transporte", "OPÇÃO_DE_DESISTÊNCIA_DE_VALE_TRANSPORTE"},
    {"Recibo de Cheques Devolvidos", "recibo_de_cheques_devolvidos"},
    {"Recibo de Entrega de E.P.I.", "RECIBO_DE_ENTREGA_DE_EPI"},
    {"Regulamento Interno do Posto", "REGULAMENTO_INTERNO_DO_POST1"},
};

namespace {

// Used for the column lookup; the SQL texts spell the table name out, so a rename has to touch
// both.
const QString kTabela = QStringLiteral("Dados_Funcionario");

// The row's columns in the order they are written; the two trial ends are dates.
const char* const kColunasDados[] = {"Empresa", "Endereço1", "CGC",     "Funcionario", "CTPS",   "Serie",
                                     "Cargo",   "Serviços",  "Hora1",   "Hora2",       "Salario", "Extenso",
                                     "Descontos", "Dias30",  "Dias90",  "dia",         "mes",    "ano"};
// Decides by the prefix, in exact case: Dias30 and Dias90 are dates, while dia stays text. A new
// column whose name begins with Dias would be created and read back as a date.
bool ColunaData(const QString& coluna) { return coluna.startsWith(QLatin1String("Dias")); }

// The brackets let accented names such as Endereço1 stand in the SQL. The name goes in unescaped,
// which works because callers pass entries of kColunasDados.
QString Coluna(const char* nome) { return u'[' + QString::fromUtf8(nome) + u']'; }

// The table, its columns and its one row, made when missing (a fresh installation has none).
bool PreparaTabela(db::cConexao& con)
{
    // Codigo is kept out of kColunasDados, so the update of the emission does not write over the
    // key.
    QString ddl = QStringLiteral("CREATE TABLE IF NOT EXISTS Dados_Funcionario (Codigo INTEGER PRIMARY KEY");
    for (const char* c : kColunasDados)
        ddl += QStringLiteral(", ") + Coluna(c) +
               (ColunaData(QString::fromUtf8(c)) ? QStringLiteral(" DATE") : QStringLiteral(" VARCHAR(255)"));
    ddl += u')';
    if (con.ExecutaSQL(ddl) < 0) return false;
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so one that lacks some of the
    // columns is completed here, column by column.
    const QStringList existentes = con.columns(kTabela);
    for (const char* c : kColunasDados) {
        const QString nome = QString::fromUtf8(c);
        // The comparison is made in lower case on this side, so it relies on columns() giving
        // lower-case names.
        if (existentes.contains(nome.toLower())) continue;
        if (con.ExecutaSQL(QStringLiteral("ALTER TABLE Dados_Funcionario ADD COLUMN ") + Coluna(c) +
                           (ColunaData(nome) ? QStringLiteral(" DATE") : QStringLiteral(" VARCHAR(255)"))) < 0)
            return false;
    }
    // A table with repeated codes makes this fail, and the emission then stops before anything is
    // updated.
    if (con.ExecutaSQL(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS id_codigo ON Dados_Funcionario (Codigo)")) < 0)
        return false;
    // The row goes in only when the table is empty. Otherwise no row is inserted, which is still a
    // success, hence the test for zero or more and not for one.
    return con.ExecutaSQL(QStringLiteral("INSERT INTO Dados_Funcionario (Codigo) SELECT 1 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM Dados_Funcionario)")) >= 0;
}

// The current row: the first in the order of id_codigo.
const QString kLinhaAtual =
    QStringLiteral("(SELECT Codigo FROM Dados_Funcionario ORDER BY Codigo LIMIT 1)");

// The emission's row written into the temporary database and read back as it is stored, in one
// transaction: another workstation's emission waits for it, so a document is never filled with
// the other one's employee. Answers the values by lower-case column name, dates as dd/mm/yyyy.
bool GravaELeDados(const db::Params& valores, QHash<QString, QString>& lidos, QString& erro)
{
    db::cConexao con;
    db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = emissao_kit_documento_funcionario::BancoTemporario();
    // The first emission can run without a database file; PreparaTabela then builds the table in
    // the new one.
    s.createIfMissing = true;
    // The transaction opens before the table is prepared, so the preparation, the update and the
    // reading all fall inside it.
    if (!con.Conecta(s) || !con.IniciaTransacao()) {
        erro = con.lastError();
        return false;
    }
    QString sql = QStringLiteral("UPDATE Dados_Funcionario SET ");
    // The values are bound by position, so the nth entry of valores lands in the nth column of
    // kColunasDados.
    for (const char* c : kColunasDados) sql += Coluna(c) + QStringLiteral(" = ?, ");
    // Drops the comma and space left after the last column.
    sql.chop(2);
    sql += QStringLiteral(" WHERE Codigo = ") + kLinhaAtual;
    db::Recordset rs;
    // The table must be ready before the update names its columns. Exactly one changed row is
    // accepted; zero would mean that there was no row to carry the emission.
    bool ok = PreparaTabela(con) && con.ExecutaSQL(sql, valores) == 1;
    if (ok) {
        rs = con.AbreRecordset(QStringLiteral("SELECT * FROM Dados_Funcionario WHERE Codigo = ") + kLinhaAtual);
        ok = !rs.failed() && rs.count() == 1;
    }
    if (!ok) {
        // The message is taken before the rollback, which could otherwise replace the connection's
        // last error.
        erro = rs.failed() ? rs.error() : con.lastError();
        con.CancelaTransacao();
        return false;
    }
    if (!con.ConfirmaTransacao()) {
        erro = con.lastError();
        return false;
    }
    // From here on the row is committed. The caller's values are cleared only now, so a failed
    // emission leaves the earlier ones untouched.
    rs.moveFirst();
    lidos.clear();
    for (const char* c : kColunasDados) {
        const QString nome = QString::fromUtf8(c);
        const db::Field v = rs.field(nome);
        // Dates become text here because the template filling works with strings alone. The keys
        // are lower case to match the lookup in PreencheModelo.
        lidos.insert(nome.toLower(), ColunaData(nome) ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString());
    }
    return true;
}

QString EscapaXml(const QString& texto)
{
    // The apostrophe is replaced after the other characters, so the ampersand of its entity is not
    // escaped a second time. For example, D'Ouro & Cia becomes D&apos;Ouro &amp; Cia.
    QString t = texto.toHtmlEscaped();
    t.replace(u'\'', QLatin1String("&apos;"));
    return t;
}

// An existing program of the setting: a Windows path of the drives, a local path or a name on the
// PATH; empty when none is found.
QString ProgramaEncontrado(const QString& configurado)
{
    const QString p = configurado.trimmed();
    if (p.isEmpty()) return {};
    // A backslash anywhere or a colon in second place marks a Windows path, which has to be
    // translated before the file can be looked for.
    if (p.contains(u'\\') || (p.size() > 1 && p.at(1) == u':')) {
        const QString local = kvt::paths::toLocal(p);
        return QFileInfo(local).isFile() && QFileInfo(local).isExecutable() ? local : QString();
    }
    // A path with slashes is used as it stands, but a folder or a file without execute permission
    // counts as not found.
    if (p.contains(u'/')) return QFileInfo(p).isFile() && QFileInfo(p).isExecutable() ? p : QString();
    // A bare name is searched on the PATH. An empty answer makes AbreDocumentoWord use the
    // desktop's opener, so a setting that leads nowhere does not stop the document.
    return QStandardPaths::findExecutable(p);
}

}  // namespace

QString ModeloDocumentoFuncionario(int tipo)
{
    // A type outside 0 to 7 gives an empty path instead of reading past the table.
    if (tipo < 0 || tipo >= 8) return {};
    // The result keeps the Windows form, for example type 3 ends in
    // \VB5\KVT\DOC\KIT_DE_ADMISSÃO_DE_FUNCIONÁRIO.fodt; it needs toLocal before it is opened.
    return gDrive + QStringLiteral("\\VB5\\KVT\\DOC\\") + QString::fromUtf8(kTiposDocumentoFuncionario[tipo].modelo) +
           QStringLiteral(".fodt");
}

std::pair<QString, QString> HorarioDoPeriodo(int periodo)
{
    switch (periodo) {
    case 1: return {QStringLiteral("06:00"), QStringLiteral("14:00")};
    case 2: return {QStringLiteral("14:00"), QStringLiteral("22:00")};
    // This shift ends on the next day, so its exit is a smaller clock time than its entry.
    case 3: return {QStringLiteral("22:00"), QStringLiteral("06:00")};
    default: return {QStringLiteral("08:00"), QStringLiteral("18:00")};
    }
}

QString ProcessadorDeTexto()
{
    return LeIni(QStringLiteral("KIT DE DOCUMENTOS"), QStringLiteral("Processador de Texto"), gArquivoIni).trimmed();
}

QByteArray PreencheModelo(const QByteArray& modelo, const QHash<QString, QString>& valores)
{
    // A field name may not contain angle brackets, so a field that has markup between its marks is
    // not recognised and stays in the document as written.
    static const QRegularExpression campo(QStringLiteral("«([^«»<>]+)»"));
    const QString texto = QString::fromUtf8(modelo);
    QString saida;
    saida.reserve(texto.size());
    qsizetype de = 0;
    for (auto it = campo.globalMatch(texto); it.hasNext();) {
        // The matches run over the original text and the result is built apart, so a value that
        // itself contains «CGC» is not filled again. Each turn copies the text since the last
        // field, adds the value and moves de behind the field: in "Nome: «Funcionario»." it copies
        // "Nome: ", adds the name and leaves the full stop for the next copy.
        const auto m = it.next();
        saida += QStringView(texto).mid(de, m.capturedStart() - de);
        // The name is lowered before the lookup, so «CGC» and «cgc» give the same value; spaces
        // inside the marks are not removed and would prevent a match.
        const auto valor = valores.constFind(m.captured(1).toLower());
        saida += valor == valores.constEnd() ? m.captured(0) : EscapaXml(*valor);
        de = m.capturedEnd();
    }
    // Copies what follows the last field, or the whole template when it has none.
    saida += QStringView(texto).mid(de);
    return saida.toUtf8();
}

QStringList ColunasDadosFuncionario()
{
    QStringList c;
    for (const char* nome : kColunasDados) c << QString::fromUtf8(nome);
    return c;
}

QString emissao_kit_documento_funcionario::BancoTemporario() { return QStringLiteral("KVT_DATA_TMP.MDB"); }

// ---------------------------------------------------------------------------------------------

emissao_kit_documento_funcionario::emissao_kit_documento_funcionario(QWidget* parent)
    : TelaRelatorio(QStringLiteral("emissao_kit_documento_funcionario"), parent)
{
    setWindowTitle(QStringLiteral("Emissão do Kit de Documentos de Funcionário"));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    cmd_imprimir->hide();          // the document is printed from the word processor
    cmd_visualizar->setText(QStringLiteral("&Visualizar"));
    msk_data = CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    cbo_tipo_documento = new QComboBox(this);
    cbo_tipo_documento->setObjectName(QStringLiteral("cbo_tipo_documento"));
    txt_servicos = Campo(this, "txt_servicos");
    txt_descontos = Campo(this, "txt_descontos");
    msk_hora_entrada = Campo(this, "msk_hora_entrada");
    msk_hora_saida = Campo(this, "msk_hora_saida");
    // The mask asks for digits around a fixed colon but sets no limit on hours or minutes. The
    // text goes into Hora1 and Hora2 as it stands in the box.
    for (QLineEdit* hora : {msk_hora_entrada, msk_hora_saida}) hora->setInputMask(QStringLiteral("99:99;_"));

    QGridLayout* grade = GradeDeCampos(this, {
        {"Data de &emissão", msk_data},          {"F&uncionário", dbcbo_funcionario},
        {"&Tipo do Documento", cbo_tipo_documento}, {"S&erviços", txt_servicos},
        {"&Descontos", txt_descontos},           {"Hora de Entrada", msk_hora_entrada},
        {"Hora de Saida", msk_hora_saida}});
    grade->addWidget(cmd_data, 0, 2);
    areaCampos()->addLayout(grade);

    // Starts as a blank record, so GeraRelatorio can compare its codes before any employee was
    // looked up; later lookups copy into this same object.
    funcionario_ = std::make_unique<cFuncionario>();
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .gotFocus(cbo_tipo_documento, [this] { cbo_tipo_documento_GotFocus(); })
        .keyPress(cbo_tipo_documento, [this](int& k) { cbo_tipo_documento_KeyPress(k); })
        .keyPress(txt_servicos, [this](int& k) { txt_servicos_KeyPress(k); })
        .keyPress(txt_descontos, [this](int& k) { txt_descontos_KeyPress(k); })
        .keyPress(msk_hora_entrada, [this](int& k) { msk_hora_entrada_KeyPress(k); })
        .keyPress(msk_hora_saida, [this](int& k) { msk_hora_saida_KeyPress(k); });
    CentralizaForm(this);
}

// Defined here because the header only declares cFuncionario, and the unique_ptr needs the
// complete type to delete it.
emissao_kit_documento_funcionario::~emissao_kit_documento_funcionario() = default;

void emissao_kit_documento_funcionario::Form_KeyDown(int& keyCode, int shift)
{
    // F6 and F9 both show the document.
    if (shift == 0 && keyCode == vbKeyF6) keyCode = vbKeyF9;
    TelaRelatorio::Form_KeyDown(keyCode, shift);
}

void emissao_kit_documento_funcionario::CarregaFuncionarios()
{
    // The employee is remembered by code and not by position, because refilling the list can shift
    // the positions; 0 stands for no choice.
    const int escolhido = dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa, false);
    // When the code is no longer in the list findData gives -1, which leaves nothing selected.
    if (escolhido > 0) dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
}

void emissao_kit_documento_funcionario::CarregaTiposDocumento()
{
    // Runs at each activation, so the list is emptied first or the types would pile up. It ends
    // with no type selected.
    cbo_tipo_documento->clear();
    for (int i = 0; i < 8; ++i) cbo_tipo_documento->addItem(QString::fromUtf8(kTiposDocumentoFuncionario[i].tipo), i);
    cbo_tipo_documento->setCurrentIndex(-1);
}

void emissao_kit_documento_funcionario::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    CarregaFuncionarios();
    CarregaTiposDocumento();
    // The slashes belong to the field even when no date was typed, so they are removed before
    // testing for empty. A date already there marks a return to the screen: the date and the
    // chosen employee are kept and the defaults below are skipped.
    if (!msk_data->text().remove(u'/').trimmed().isEmpty()) return;
    msk_data->setText(kvt::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    cbo_tipo_documento->setCurrentIndex(0);
    dbcbo_funcionario->setCurrentIndex(-1);
    dbcbo_funcionario->setFocus();
}

void emissao_kit_documento_funcionario::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    dbcbo_funcionario->setFocus();
}

// Enter walks from field to field and ends at the Visualizar button. The employee list goes
// straight to that button, past the type and the text fields, because leaving the list fills those
// texts with defaults.
void emissao_kit_documento_funcionario::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, dbcbo_funcionario); }
void emissao_kit_documento_funcionario::dbcbo_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }
void emissao_kit_documento_funcionario::cbo_tipo_documento_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_servicos); }
void emissao_kit_documento_funcionario::txt_servicos_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_descontos); }
void emissao_kit_documento_funcionario::txt_descontos_KeyPress(int& keyAscii) { EnterPara(keyAscii, msk_hora_entrada); }
void emissao_kit_documento_funcionario::msk_hora_entrada_KeyPress(int& keyAscii) { EnterPara(keyAscii, msk_hora_saida); }
void emissao_kit_documento_funcionario::msk_hora_saida_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }

void emissao_kit_documento_funcionario::cbo_tipo_documento_GotFocus()
{
    // The list drops down by itself on focus, but not while the form is hidden or the list is
    // still empty.
    if (isVisible() && cbo_tipo_documento->count() > 0) cbo_tipo_documento->showPopup();
}

void emissao_kit_documento_funcionario::dbcbo_funcionario_LostFocus()
{
    if (dbcbo_funcionario->currentIndex() < 0) return;
    // The lookup goes into a local record, so a failed one leaves the kept employee and the texts
    // on the screen as they were.
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, dbcbo_funcionario->currentData().toInt())) return;
    *funcionario_ = f;
    // The standard texts and the shift's hours overwrite what was typed whenever the list loses
    // focus with an employee selected, even the same one. Changes for one document therefore have
    // to be made after leaving the list.
    txt_servicos->setText(QStringLiteral("Lavador; Enxugador; Limpeza; Serviços Gerais; Troca de Óleo; Cobrança; "
                                         "Escritório; Noturno;"));
    txt_descontos->setText(QStringLiteral("Falta de Caixa; Cheques Devolvidos Fora das Normas; Vendas Por Cartão "
                                          "Devolvidas; Prejuizos Com Desatenção ou Devoluções de Produtos ou Serviços; "
                                          "Faltas Injustificadas;"));
    const auto [entrada, saida] = HorarioDoPeriodo(f.Periodo);
    msk_hora_entrada->setText(entrada);
    msk_hora_saida->setText(saida);
}

bool emissao_kit_documento_funcionario::ValidaCampos()
{
    // Each row gives the condition that refuses, its message and the field concerned.
    // GeraRelatorio builds on these checks: the trial dates are counted from a valid date, and the
    // codes come from selected entries. Services, discounts and hours are not checked.
    return ConfereChecagens({
        {!DataDoCampo(msk_data).isValid(), "Informe a data de emissão.", msk_data},
        {dbcbo_funcionario->currentIndex() < 0, "Selecione o funcionario.", dbcbo_funcionario},
        {cbo_tipo_documento->currentIndex() < 0, "Selecione o tipo de documento.", cbo_tipo_documento},
    });
}

QWidget* emissao_kit_documento_funcionario::FocoDepois(bool, bool) { return dbcbo_funcionario; }

bool emissao_kit_documento_funcionario::GeraRelatorio(bool)
{
    // The F key pressed in the list leaves no LostFocus: the row is written for the employee shown.
    const int codigo = dbcbo_funcionario->currentData().toInt();
    // Employees are looked up by company and code together, so both must match before the kept
    // record is used again. The lookup here does not touch the text fields, which go out as they
    // stand on the screen.
    if (funcionario_->Codigo != codigo || funcionario_->Empresa != gEmpresa) {
        cFuncionario f;
        if (f.LocalizarCodigo(gEmpresa, codigo)) *funcionario_ = f;
    }
    // GravaDadosFuncionario has already told the user why it failed; stopping here keeps a
    // document from being filled with the values of an earlier emission.
    if (!GravaDadosFuncionario()) return false;
    AbreDocumentoWord();
    return true;
}

bool emissao_kit_documento_funcionario::GravaDadosFuncionario()
{
    cEmpresa e;
    if (!e.LocalizarCodigo(gEmpresa)) {
        // The template would open over the previous emission's row: another employee's document.
        kvt::ui::MsgBox(QStringLiteral("Empresa não cadastrada!"), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    const cFuncionario& f = *funcionario_;
    const QDate emissao = DataDoCampo(msk_data);
    const QString salario = Format(f.SalarioBase, QStringLiteral("###,###,##0.00"));
    // The salary is rounded to cents, halves away from zero, before it is put into words: 1234.565
    // is spelled as 1234.57. A salary of zero gets a single space instead of words.
    const QString extenso = f.SalarioBase > kvt::Currency() ? ValorExtenso(f.SalarioBase.round(2, kvt::Rounding::HalfAwayFromZero))
                                                            : QStringLiteral(" ");
    // Eighteen values in the order of kColunasDados; a new column needs its value at the same
    // place here. The emission date counts as the first day, so the 30th and 90th days are 29 and
    // 89 days later: 01/03/2024 gives 30/03/2024 and 29/05/2024.
    const db::Params valores = {e.Nome,
                                e.Endereco,
                                FormataCnpj(e.CGC),
                                f.Nome,
                                f.NumeroCarteiraTrabalho,
                                f.SerieCarteiraTrabalho,
                                f.Cargo,
                                txt_servicos->text(),
                                msk_hora_entrada->text(),
                                msk_hora_saida->text(),
                                salario,
                                extenso,
                                txt_descontos->text(),
                                emissao.addDays(29),
                                emissao.addDays(89),
                                Format(emissao, QStringLiteral("dd")),
                                Format(emissao, QStringLiteral("mmmm")),
                                Format(emissao, QStringLiteral("yyyy"))};
    QString erro;
    // On success dados_ holds the stored row, ready for AbreDocumentoWord.
    if (!GravaELeDados(valores, dados_, erro)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar os dados do funcionário em ") + BancoTemporario() +
                            QStringLiteral(".\n") + erro,
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    return true;
}

void emissao_kit_documento_funcionario::AbreDocumentoWord()
{
    const int tipo = cbo_tipo_documento->currentData().toInt();
    const QString modelo = ModeloDocumentoFuncionario(tipo);
    // The file is opened by its local path, while the message shows the Windows path.
    QFile arquivo(kvt::paths::toLocal(modelo));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        kvt::ui::MsgBox(QStringLiteral("Modelo do documento não encontrado: ") + modelo, kvt::ui::vbCritical,
                        QStringLiteral("Erro de Localização!"));
        return;
    }
    const QByteArray texto = arquivo.readAll();
    arquivo.close();

    // The day and time set emissions of one type apart: on the 5th at 14:30:09 the name ends in
    // _05143009. The template itself is only read.
    const QString documento = PastaImpressao() + u'/' + QString::fromUtf8(kTiposDocumentoFuncionario[tipo].modelo) +
                              u'_' + kvt::clock::now().toString(QStringLiteral("ddHHmmss")) + QStringLiteral(".fodt");
    QString erro;
    // The document must be completely written before the next step, since the other program opens
    // it from disk.
    if (!kvt::files::writeWhole(documento, PreencheModelo(texto, dados_), {}, &erro)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar o documento ") + documento + QStringLiteral(".\n") + erro,
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return;
    }
    const QString processador = ProgramaEncontrado(ProcessadorDeTexto());
    // The path travels as one entry of an argument list, so spaces in it need no quoting.
    const bool aberto = processador.isEmpty() ? kvt::process::openDocument(documento)
                                              : kvt::process::start(processador, {documento});
    if (!aberto)
        kvt::ui::MsgBox(QStringLiteral("Word Não encontrado"), kvt::ui::vbCritical, QStringLiteral("Erro de Localização!"));
}

}  // namespace kvt::staff
