// Unit Unit1: the tool's one dialog TForm1 — its design as data, its four event handlers, the
// shared settings file, and RunGaibuProc, which adds the new dimension to the chain.
#pragma once

#include "exchange/JwwGaibu.h"
#include "platform/FormModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The folder of the tool's executable with a trailing separator; FormShow sets it.
extern std::u16string ExeDir;

class TForm1 {
  public:
    // The front end that shows this form; handlers talk to the screen only through it.
    explicit TForm1(platform::FormHost& host);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- The form's own fields ----
    std::u16string DatFile;
    bool OKflag = false;
    int32_t Fmx = 0;
    int32_t Fmy = 0;
    int32_t plg = 0;
    double psc = 0.0;
    double pjk = 0.0;
    double p1x = 0.0, p1y = 0.0, p2x = 0.0, p2y = 0.0, p3x = 0.0, p3y = 0.0;
    std::unique_ptr<TJGdata> JG;

    // ---- Design of the form ----
    std::u16string Caption;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t Color = 0;
    platform::FontSpec Font;

    // ---- Controls ----
    platform::TPanel Panel1{u"Panel1"};
    platform::TPanel Panel2{u"Panel2"};
    platform::TComboBox ComboBox1{u"ComboBox1"};
    platform::TComboBox ComboBox2{u"ComboBox2"};
    platform::TComboBox ComboBox3{u"ComboBox3"};
    platform::TComboBox ComboBox4{u"ComboBox4"};
    platform::TComboBox ComboBox5{u"ComboBox5"};
    platform::TEdit Edit1{u"Edit1"};
    platform::TEdit Edit2{u"Edit2"};
    platform::TEdit Edit3{u"Edit3"};
    platform::TEdit Edit4{u"Edit4"};
    platform::TEdit Edit5{u"Edit5"};
    platform::TEdit Edit6{u"Edit6"};
    platform::TEdit Edit7{u"Edit7"};
    platform::TEdit Edit8{u"Edit8"};
    platform::TEdit Edit9{u"Edit9"};
    platform::TCheckBox CheckBox1{u"CheckBox1"};
    platform::TCheckBox CheckBox2{u"CheckBox2"};
    platform::TCheckBox CheckBox3{u"CheckBox3"};
    platform::TCheckBox CheckBox4{u"CheckBox4"};
    platform::TRadioGroup RadioGroup1{u"RadioGroup1"};
    platform::TRadioGroup RadioGroup2{u"RadioGroup2"};
    platform::TMemo Memo1{u"Memo1"};
    platform::TLabel LabelM{u"LabelM"};
    platform::TButton Button1{u"Button1"};
    platform::TButton Button2{u"Button2"};
    // The fixed texts beside the inputs, in the order the constructor creates them.
    std::vector<std::unique_ptr<platform::TLabel>> Labels;

    // Every control, parents before their children, in creation order.
    std::vector<platform::TControl*> Controls;

    // ---- Event handlers ----
    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

    // ---- Settings file and the run ----
    void OpenDatFile();
    void SaveDatFile();
    void RunGaibuProc();

  private:
    platform::FormHost& Host;
};
