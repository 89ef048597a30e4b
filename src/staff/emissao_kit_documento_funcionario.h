#pragma once
// "Emissão do Kit de Documentos de Funcionário": the station's standard staff documents (hiring
// kit, trial contract, overtime agreements, internal rules, receipts) filled with one employee's
// data. The data of the emission go into the single row of `Dados_Funcionario` in the small
// database KVT_DATA_TMP.MDB of the database folder; the chosen document's template (a flat ODF
// text under "\VB5\KVT\DOC\" whose fields are written «Column») is filled from that row, written
// into the run's spool folder and opened in the word processor, which the program does not wait
// for.

#include "shell/tela_cadastro.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

class cFuncionario;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

// The eight document types in list order: the list text and the template's file name.
struct TipoDocumentoFuncionario {
    const char* tipo;
    const char* modelo;
};
extern const TipoDocumentoFuncionario kTiposDocumentoFuncionario[8];

// Windows path of a type's template on the drive (the list entry's own file, never a typed path).
QString ModeloDocumentoFuncionario(int tipo);

// Entry and exit times of a shift period: 1 06:00-14:00, 2 14:00-22:00, 3 22:00-06:00, any other
// 08:00-18:00.
std::pair<QString, QString> HorarioDoPeriodo(int periodo);

// The settings key naming the word processor ([KIT DE DOCUMENTOS] "Processador de Texto"); empty:
// the desktop's opener for the document.
QString ProcessadorDeTexto();

// The columns of the row of `Dados_Funcionario`, as the templates name them.
QStringList ColunasDadosFuncionario();

// The template's text with each «Column» replaced by that column's value, XML-escaped; fields the
// row does not hold are left as written.
QByteArray PreencheModelo(const QByteArray& modelo, const QHash<QString, QString>& valores);

class emissao_kit_documento_funcionario : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_kit_documento_funcionario(QWidget* parent = nullptr);
    ~emissao_kit_documento_funcionario() override;

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* dbcbo_funcionario;
    QComboBox* cbo_tipo_documento;
    QLineEdit* txt_servicos;
    QLineEdit* txt_descontos;
    QLineEdit* msk_hora_entrada;
    QLineEdit* msk_hora_saida;

    // The temporary database's path (Windows form, in the current folder: the database folder).
    static QString BancoTemporario();

    void Form_KeyDown(int& keyCode, int shift) override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void msk_data_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();
    void cbo_tipo_documento_GotFocus();
    void cbo_tipo_documento_KeyPress(int& keyAscii);
    void txt_servicos_KeyPress(int& keyAscii);
    void txt_descontos_KeyPress(int& keyAscii);
    void msk_hora_entrada_KeyPress(int& keyAscii);
    void msk_hora_saida_KeyPress(int& keyAscii);

protected:
    bool ValidaCampos() override;
    // Both buttons open the filled document.
    bool Imprimir() override { return Visualizar(); }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;

private:
    void CarregaFuncionarios();
    void CarregaTiposDocumento();
    // Writes the emission's row and reads it back; false (nothing written) when the company is not
    // in the register or the row could not be written.
    bool GravaDadosFuncionario();
    // Fills the chosen template from the row read back and opens the document.
    void AbreDocumentoWord();

    QHash<QString, QString> dados_;   // the row as written, by lower-case column name

    std::unique_ptr<cFuncionario> funcionario_;   // the employee found last
};

}  // namespace kvt::staff
